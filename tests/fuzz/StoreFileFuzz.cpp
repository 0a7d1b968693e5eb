// The store file and its live copy's slots: any bytes parse or are refused, and whatever parses writes
// back to the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/PreferencesLiveCopy.h"
#include "engine/core/PreferencesStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    eng::Log::instance().silenceConsole();
    return true;
  }();
  (void)quiet;
  using Values = std::map<std::string, eng::PreferencesStore::Value, std::less<>>;
  Values values;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto slot = eng::PreferencesLiveCopy::unframe(bytes)) {
    auto again = eng::PreferencesLiveCopy::unframe(eng::PreferencesLiveCopy::frame(slot->text, slot->generation));
    if (!again || again->text != slot->text || again->generation != slot->generation) std::abort();
  }
  std::string error;
  const std::string header = eng::PreferencesStore::headerFor("stuntdrive");
  if (!eng::PreferencesStore::parse(std::string_view(reinterpret_cast<const char*>(data), size), header, values, error))
    return 0;
  Values again;
  // NaN floats compare unequal to themselves, so the round trip is compared as text.
  const std::string text = eng::PreferencesStore::serialize(values, header);
  if (!eng::PreferencesStore::parse(text, header, again, error)) std::abort();
  if (eng::PreferencesStore::serialize(again, header) != text) std::abort();
  return 0;
}
