// The advertising layer's configuration documents: the cipher's reading (Base64, salt and vector, padding)
// and the XML reader that takes the addresses and identifiers out of a document, for each document kind.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "engine/core/Log.h"
#include "promo/KorvexAds.h"
#include "promo/Korvexlocal.h"
#include "promo/StringCipher.h"
#include "promo/XML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    eng::Log::instance().silenceConsole();
    return true;
  }();
  (void)quiet;
  eng::Log::instance().clearHistory();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!BrindleAdSdk::StringCipher::TryDecrypt(text, "fuzz pass phrase", &error) && error.empty()) std::abort();
  using BrindleAdSdk::XML;
  for (XML kind : {XML::Local, XML::Global, XML::AGlobal}) {
    BrindleAdSdk::KorvexAds::reset();
    BrindleAdSdk::Korvexlocal::xmltype = kind;
    BrindleAdSdk::KorvexAds::temp_parsingxml(text);
    if (BrindleAdSdk::KorvexAds::arlist.size() > std::size_t(BrindleAdSdk::KorvexAds::kMaxPromotedApps)) std::abort();
  }
  return 0;
}
