// Building the programs from their sources.
#include "engine/render/RenderPrograms.h"

#include "engine/render/ShaderSources.h"

namespace eng {

std::optional<RenderPrograms> RenderPrograms::build(bool gles, std::string& log) {
  RenderPrograms p;
  struct Slot {
    ShaderProgram* target;
    const shaders::Source* source;
  };
  const Slot slots[] = {{&p.lit, &shaders::lit}, {&p.unlit, &shaders::unlit}, {&p.sky, &shaders::sky},
                        {&p.blob, &shaders::blob}, {&p.screen, &shaders::screen}};
  for (const Slot& s : slots) {
    auto built = ShaderProgram::build(s.source->name, s.source->vertex, s.source->fragment, gles, log);
    if (!built) return std::nullopt;
    *s.target = std::move(*built);
  }
  const Slot untextured[] = {{&p.litUntextured, &shaders::lit}, {&p.unlitUntextured, &shaders::unlit}};
  for (const Slot& s : untextured) {
    const std::string name = std::string(s.source->name) + " (untextured)";
    auto built = ShaderProgram::build(name, std::string(shaders::untextured) + std::string(s.source->vertex),
                                      std::string(shaders::untextured) + std::string(s.source->fragment), gles, log);
    if (!built) return std::nullopt;
    *s.target = std::move(*built);
  }
  return p;
}

}  // namespace eng
