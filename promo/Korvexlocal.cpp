/*
 * Runs the start-up as a small state machine that update polls each frame. The local document is
 * parsed in start, and each parse may move xmltype on, which tells update which fetch comes next.
 * Replies arrive through the two NetworkCall methods and go to KorvexAds::init, which leaves the
 * outcome in isadIDS_loadcounter for update to find. The loading words, the disclaimer picture and
 * the connection probe run beside this as separate routines.
 */
#include "promo/Korvexlocal.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/net/WaitRequest.h"
#include "engine/net/WebModule.h"
#include "engine/ui/Text.h"
#include "promo/AGameUtils.h"
#include "promo/KorvexAds.h"
#include "promo/LoadAdIcon.h"
#include "promo/NetworkHandler.h"
#include "promo/PromoFiles.h"
#include "promo/StringCipher.h"

namespace BrindleAdSdk {

// The newest component becomes the recorded one. The type goes back to Local only while
// onetimecall is still set, so a later scene does not restart a finished sequence.
void Korvexlocal::awake() {
  Korvexlocal_ins = this;
  if (onetimecall) {
    filePath = PromoFiles::path(engine(), PromoFiles::UserDetails).string();
    xmltype = XML::Local;
  }
}

void Korvexlocal::onDestroy() {
  // A newer component may have taken the pointer already, and it must not be cleared then.
  if (Korvexlocal_ins == this) Korvexlocal_ins = nullptr;
}

void Korvexlocal::start() {
  // The start-up window is counted in game time, so the clock has to run at normal speed.
  engine().time().setTimeScale(1);
  time = 0;
  if (onetimecall) {
    std::string why;
    // If the file cannot be read, xmltype stays Local and neither branch in update starts a fetch.
    if (auto text = PromoFiles::readText(filePath, &why)) {
      auto plain = StringCipher::TryDecrypt(*text, AGameUtils::Cipher_Passwords, &why);
      if (!plain) eng::logError("promo: the local document " + filePath + " does not decipher: " + why);
      result = plain.value_or(std::string());
      KorvexAds::temp_parsingxml(result);
    } else {
      eng::logError("Ads Not Initialized");
      eng::logError("promo: " + why);
    }
    // The first three belong to the object and start out false, so in a scene loaded after the
    // sequence has ended they stay false.
    firstcheck = secondcheck = thirdcheck = onetimecall = fourthcheck = true;
  }
  startRoutine(ReadLoadingWords());
  startRoutine(LoadDisclaimer());
  startRoutine(Probe());
}

// The connection check runs inside setConfig, so when offline the counter is already 1 on return.
void Korvexlocal::startFetch() {
  engine().app().setDisplayMaySleep(false);
  auto handler = NetworkHandler::create(*this);
  KorvexAds::setConfig(false, AGameUtils::PACKAGE_NAME, AGameUtils::PRODUCT_NAME, "1", handler,
                       KorvexAds::ScreenOrientation_Landscape);
}

void Korvexlocal::update() {
  if (!onetimetimer) return;
  // Tested before the frame's time is added. With a window of 10 and frames of 0.5 s, time is 10
  // after 20 updates, 10.5 after the 21st, and the 22nd closes the window. Both flags are static,
  // so it does not open again in a later scene.
  if (time > scenetime) {
    onetimetimer = false;
    onetimecall = false;
    eng::logInfo("promo: the start-up window has closed");
  } else {
    time += engine().time().deltaTime();
  }
  if (onetimecall && xmltype == XML::Global) {
    // thirdcheck lets the global fetch start once. With an empty UR there is no fetch, and the
    // counter stays at 0 until the window closes.
    if (!KorvexAds::UR.empty() && thirdcheck) {
      thirdcheck = false;
      if (!KorvexAds::korvexAdsSdk_initialized) startFetch();
    }
    eng::logError("KorvexAds.isadIDS_loadcounter   " + std::to_string(KorvexAds::isadIDS_loadcounter));
    auto* loader = [&]() -> LoadAdIcon* {
      eng::Object* o = scene().find("LoadAdIcon");
      return o ? o->get<LoadAdIcon>() : nullptr;
    }();
    // A failed fetch starts the icons too, using the list left by the last document that parsed.
    // secondcheck and onetimecall are cleared together, so the loader is called once.
    if (KorvexAds::isadIDS_loadcounter == 1 && secondcheck) {
      onetimecall = secondcheck = false;
      eng::logError("LoadAdIcon KorvexAds.isadIDS_loadcounter  loadstart_upads " + std::to_string(KorvexAds::isadIDS_loadcounter));
      if (loader) loader->loadAddsicon();
    } else if (KorvexAds::isadIDS_loadcounter == 2 && secondcheck) {
      onetimecall = secondcheck = false;
      eng::logError("LoadAdIcon Call loadAddsicon ");
      if (loader) loader->loadAddsicon();
      eng::logError("KorvexAds.isadIDS_loadcounter 2 loadstart_upads " + std::to_string(KorvexAds::isadIDS_loadcounter));
    }
  } else if (onetimecall && xmltype == XML::AGlobal && !KorvexAds::AUR.empty()) {
    // The fetch starts in one frame and its outcome is looked at from the next one on.
    if (firstcheck) {
      firstcheck = false;
      if (!KorvexAds::korvexAdsSdk_initialized) startFetch();
    } else if (KorvexAds::isadIDS_loadcounter == 1 && secondcheck) {
      onetimecall = secondcheck = false;
      eng::logInfo("promo: the account document did not come; the local configuration stays");
    }
  }
}

void Korvexlocal::NetworkCallSuccess(std::string data) {
  eng::logError("NetworkCallSuccess");
  KorvexAds::init(data);
}

// The missing value tells init that the fetch failed, as distinct from a body that is empty.
void Korvexlocal::NetworkCallFailure(std::string errorMsg) {
  eng::logError("promo: fetch failed: " + errorMsg);
  KorvexAds::init(std::nullopt);
}

eng::Routine Korvexlocal::ReadLoadingWords() {
  // Read from the prefixed name on every platform, where the shipped file is.
  auto request = eng::WebRequest::get(engine(), PromoFiles::address(engine(), PromoFiles::LoadText));
  co_await eng::WaitRequest(request);
  if (request->failed()) {
    eng::logInfo("filenotfound" + request->error());
    co_return;
  }
  std::string why;
  auto plain = StringCipher::TryDecrypt(request->text(), AGameUtils::Cipher_Passwords, &why);
  if (!plain) {
    eng::logError("promo: the loading words do not decipher: " + why);
    co_return;
  }
  loading_Words.clear();
  std::size_t from = 0;
  // "<=" takes in a last line without a newline; from then becomes size + 1 and ends the loop.
  // Carriage returns and blank lines are dropped, so "Tip\r\n\r\nGo" gives "Tip" and "Go".
  while (from <= plain->size()) {
    auto to = plain->find('\n', from);
    if (to == std::string::npos) to = plain->size();
    std::string word = plain->substr(from, to - from);
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (!word.empty()) loading_Words.push_back(word);
    from = to + 1;
  }
  // The method is called by name, so this text must match the one registered in bind.
  invokeRepeating("loadstrings", 1, 2);
}

// The counter only grows and the remainder wraps it: with three words, 3 shows the first again. It
// advances even when there is no text to write to.
void Korvexlocal::loadstrings() {
  if (loading_Words.empty()) return;
  if (loadingText) loadingText->text = loading_Words[nextWord_ % loading_Words.size()];
  ++nextWord_;
}

eng::Routine Korvexlocal::LoadDisclaimer() {
  auto request = eng::WebRequest::get(engine(), PromoFiles::address(engine(), PromoFiles::Disclaimer));
  co_await eng::WaitRequest(request);
  if (request->failed()) {
    eng::logInfo("filenotfound" + request->error());
    co_return;
  }
  auto texture = eng::Texture::create(512, 512, eng::TextureFormat::DXT1, false);
  // disclaimer_ is set only once the picture has loaded, so until then, or after a failure,
  // disclaimer() returns null.
  if (texture->loadImage(request->bytes())) disclaimer_ = texture;
}

// Without an address no request is made and NetConnected stays false.
eng::Routine Korvexlocal::Probe() {
  if (AGameUtils::PROBE_ADDRESS.empty()) co_return;
  auto request = engine().module<eng::WebModule>().getWebOnly(AGameUtils::PROBE_ADDRESS);
  co_await eng::WaitRequest(request);
  NetConnected = !request->failed();
  eng::logInfo(std::string("NET (((((((((((((((((((((((((    = ") + (NetConnected ? "True" : "False"));
}

void Korvexlocal::bind(eng::Bindings& b) { b.op("loadstrings", &Korvexlocal::loadstrings); }

// Restores only the static state; the check flags and the timer belong to each component.
// KorvexAds has a reset of its own.
void Korvexlocal::reset() {
  xmltype = XML::Local;
  Korvexlocal_ins = nullptr;
  onetimecall = onetimetimer = true;
  fourthcheck = admanagercreated = false;
}

}  // namespace BrindleAdSdk
