// Scenario scripts: any text loads or is refused with a reason, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static eng::Engine* engine = [] {
    eng::Log::instance().silenceConsole();
    return new eng::Engine(eng::EngineSettings{});
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::ScriptRunner runner(*engine);
  std::string error;
  if (!runner.loadText(text, error) && error.empty()) std::abort();
  std::vector<std::string> words;
  eng::ScriptRunner::split(text.substr(0, text.find('\n')), words);
  return 0;
}
