// Building the programs from their sources.
#include "engine/render/RenderPrograms.h"

#include "engine/render/ShaderSources.h"

namespace eng {

// Two tables pair each program with its source, first the plain ones, then the variants, and each
// result is moved straight into its member of p. The first failure returns nullopt and drops
// whatever was already built, so a caller gets a full set or nothing. A program added to the
// struct needs a row in one of the tables to be built.
std::optional<RenderPrograms> RenderPrograms::build(bool gles, std::string& log) {
  RenderPrograms p;
  struct Slot {
    ShaderProgram* target;
    const shaders::Source* source;
  };
  // The rows point into p, so it must stay in place until both loops are done.
  const Slot slots[] = {{&p.lit, &shaders::lit}, {&p.unlit, &shaders::unlit}, {&p.sky, &shaders::sky},
                        {&p.blob, &shaders::blob}, {&p.screen, &shaders::screen},
                        {&p.present, &shaders::present}};
  for (const Slot& s : slots) {
    auto built = ShaderProgram::build(s.source->name, s.source->vertex, s.source->fragment, gles, log);
    if (!built) return std::nullopt;
    *s.target = std::move(*built);
  }
  // Variants: the same bodies with a definition in front.
  struct Variant {
    ShaderProgram* target;
    const shaders::Source* source;
    std::string_view definition;
    const char* suffix;
  };
  const Variant variants[] = {{&p.litUntextured, &shaders::lit, shaders::untextured, " (untextured)"},
                              {&p.unlitUntextured, &shaders::unlit, shaders::untextured, " (untextured)"},
                              {&p.skyWithoutSun, &shaders::sky, shaders::noSun, " (no sun)"}};
  for (const Variant& s : variants) {
    const std::string name = std::string(s.source->name) + s.suffix;
    // The definition goes in front of both stages, so vertex and fragment code are switched
    // together.
    auto built = ShaderProgram::build(name, std::string(s.definition) + std::string(s.source->vertex),
                                      std::string(s.definition) + std::string(s.source->fragment), gles, log);
    if (!built) return std::nullopt;
    *s.target = std::move(*built);
  }
  return p;
}

}  // namespace eng
