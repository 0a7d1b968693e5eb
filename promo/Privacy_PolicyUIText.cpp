/*
 * Reads and deciphers the privacy text, then shows it in text fields or keeps it for others.
 * Privacy_PolicyUIText shares one static result between scenes, while PrivacyTextGetter reads the
 * file anew on each request.
 */
#include "promo/Privacy_PolicyUIText.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "promo/AGameUtils.h"
#include "promo/PictureLoad.h"
#include "promo/PromoFiles.h"
#include "promo/StringCipher.h"

namespace BrindleAdSdk {

std::string readPrivacyText(eng::Engine& engine) {
  const auto file = PromoFiles::path(engine, PromoFiles::UserContent);
  std::string why;
  auto text = PromoFiles::readText(file, &why);
  if (!text) {
    eng::logInfo("filenotfound" + why);
    return {};
  }
  // A missing file and a text that does not decipher both end as "", told apart only by the log.
  auto plain = StringCipher::TryDecrypt(*text, AGameUtils::Cipher_Passwords, &why);
  if (!plain) eng::logError("promo: the privacy text does not decipher: " + why);
  return plain.value_or(std::string());
}

void Privacy_PolicyUIText::start() {
  if (scene().buildIndex() == 0) {
    // In the first scene the text is loaded only while no consent is stored; other scenes load it
    // regardless, or reuse the result.
    if (check || engine().store().getInt("ConsentAd") != 0) return;
    // Set before the load, so a failed read is not tried again: later scenes show the empty
    // result.
    check = true;
    loadText();
  } else if (check) {
    for (eng::Text* t : privacyUI)
      if (t) t->text = result;
  } else {
    check = true;
    loadText();
  }
}

void Privacy_PolicyUIText::loadText() {
  filePath = PromoFiles::path(engine(), PromoFiles::UserContent).string();
  result = readPrivacyText(engine());
  for (eng::Text* t : privacyUI)
    if (t) t->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() { eng::logInfo("PrivacyEnd"); }

void Privacy_PolicyUIText::bind(eng::Bindings& b) {
  b.op("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd).op("OnPrivacyClick", &Privacy_PolicyUIText::OnPrivacyClick);
}

void PrivacyTextGetter::onloadprivacycontent() {
  filePath = PromoFiles::path(engine(), PromoFiles::UserContent).string();
  privacy_Content = readPrivacyText(engine());
  imagePath = PromoFiles::address(engine(), PromoFiles::UserSplash);
  // The text is ready on return, but the picture follows once its request completes.
  startRoutine(loadPicture(engine(), imagePath, G_loadingsplash));
}

void PrivacyTextGetter::bind(eng::Bindings& b) { b.op("onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent); }

}  // namespace BrindleAdSdk
