/*
 * Shows a promoted app's icon and, with switchadicon on, keeps sliding new ones in. onGUI drives
 * it: one call draws an address, a later one turns it into package and store link and starts the
 * load. In the carousel a loader fills the child image while a timer asks for the slide; isNicon
 * (picture ready) and isTransicon (slide wanted) let the two finish in either order. A finished
 * slide makes the child's app the current one and starts the next round. SwapIcon separately
 * switches its first child off and on.
 */
#include "promo/MiniADdIcon_script.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/net/AddressOpener.h"
#include "engine/net/WaitRequest.h"
#include "engine/net/WebModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "promo/BrindleAds.h"
#include "promo/IconCache.h"
#include "promo/KorvexAds.h"
#include "promo/ProductName.h"

namespace BrindleAdSdk {
namespace {
std::string storeLinkOf(const std::string& id) { return "market://details?id=" + id; }

std::shared_ptr<eng::Sprite> spriteOver(const std::shared_ptr<eng::Texture>& t) {
  return eng::Sprite::create(t, {0.5f, 0.5f}, 128);
}
}  // namespace

std::string MiniADdIcon_script::GetProductName(const std::string& s) { return productNameOf(s); }

eng::Image* MiniADdIcon_script::image() const { return object().get<eng::Image>(); }
eng::Image* MiniADdIcon_script::childImage() const { return child ? child->get<eng::Image>() : nullptr; }

void MiniADdIcon_script::start() {
  started_ = true;
  checktransition = false;
  recursivecalls = 0;
  if (object().children().empty()) {
    switchadicon = false;
  } else {
    child = object().child(0);
    auto* rt = object().get<eng::RectTransform>();
    startMarker = rt ? rt->anchoredPosition : eng::Vec2(0);
    // One icon width to the left: at x 100 and width 80 the slide ends at x 20.
    endMarker = {startMarker.x - (rt ? rt->size().x : 0), startMarker.y};
    // The next icon shows only while it slides in.
    if (auto* ci = childImage()) ci->setEnabled(false);
  }
  checkurl = false;
  checkshowadd = true;
  url = miniicon_url = tempaddpackage = switchtempaddpackage = "";
  if (auto* i = image()) i->setEnabled(false);
  // With no Image to fill, onGUI switches the object off instead of loading.
  if (!image()) checkshowadd = false;
  if (KorvexAds::arlist.empty()) object().setActive(false);
}

// Once started, switching on again either slides to a next icon that is ready or clears the
// address, so that onGUI draws a fresh one.
void MiniADdIcon_script::onEnable() {
  if (!started_) return;
  if (KorvexAds::arlist.empty()) {
    object().setActive(false);
    return;
  }
  if (!checkurl) return;
  if (isNicon) {
    switchicontransitionmanager();
    return;
  }
  if (auto* i = image()) i->setEnabled(false);
  checkurl = false;
  tempurl = "";
}

std::string MiniADdIcon_script::drawAddress() { return KorvexAds::getaddsurlpackage(engine()); }

void MiniADdIcon_script::onGUI() {
  if (!checkurl) {
    if (!tempurl.empty()) {
      url = tempurl;
      tempaddpackage = GetProductName(tempurl);
      checkurl = true;
      miniicon_url = storeLinkOf(tempaddpackage);
      if (checkshowadd) startRoutine(GetAddPackage());
      else object().setActive(false);
    } else {
      eng::logInfo("Count-" + std::to_string(KorvexAds::arlist.size()));
      if (!KorvexAds::arlist.empty()) {
        tempurl = drawAddress();
        if (switchadicon) {
          // The load starts after 2 s and the slide is asked for after 4 s, which gives the
          // picture a 2 s lead.
          startRoutine(CallManageRoutine(2));
          startRoutine(CallswitchRoutine(4));
        }
      }
    }
  }
  if (checktransition) do_transition();
}

// Returns null when the bytes are refused and logs why, so callers only choose what to do next.
std::shared_ptr<eng::Texture> MiniADdIcon_script::decode(const std::string& bytes, const std::string& package) {
  auto texture = eng::Texture::create(512, 512, eng::TextureFormat::DXT1, false);
  const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::string why;
  if (!IconCache::decodes(span, &why) || !texture->loadImage(span, eng::kIconImageLimits)) {
    eng::logError("promo: icon of " + package + " skipped: " + (why.empty() ? "not a picture" : why));
    return nullptr;
  }
  return texture;
}

eng::Routine MiniADdIcon_script::GetAddPackage() {
  const IconCache cache(engine().app().persistentDataPath(), engine().app().dataPath() / "ads");
  // A copy, since tempaddpackage can change while the download is awaited and the picture must be
  // stored under the package it was requested for.
  const std::string package = tempaddpackage;
  std::string why;
  if (!cache.fileFor(package, &why)) {
    eng::logError("promo: icon address " + url.substr(0, 200) + " skipped: " + why);
    object().setActive(false);
    co_return;
  }
  std::shared_ptr<eng::Texture> texture;
  if (auto bytes = cache.read(package)) {
    texture = decode(std::string(bytes->begin(), bytes->end()), package);
  } else {
    auto request = engine().module<eng::WebModule>().getWebOnly(url, IconCache::downloadLimits());
    co_await eng::WaitRequest(request);
    if (request->failed()) {
      eng::logError("this run");
      object().setActive(false);
      co_return;
    }
    texture = decode(request->text(), package);
    // Stored only after decoding, so a reply that is no picture does not enter the cache.
    if (texture) cache.store(package, request->bytes());
  }
  if (!texture) {
    object().setActive(false);
    co_return;
  }
  if (auto* i = image()) {
    i->setEnabled(true);
    tempaddsprite = spriteOver(texture);
    i->sprite = tempaddsprite;
  }
}

// Loads the next icon much as GetAddPackage does the first, but a failure leaves the object on and
// tries another draw.
eng::Routine MiniADdIcon_script::temporaryload_icon() {
  const IconCache cache(engine().app().persistentDataPath(), engine().app().dataPath() / "ads");
  const std::string package = switchtempaddpackage;
  std::shared_ptr<eng::Texture> texture;
  if (auto bytes = cache.read(package)) {
    texture = decode(std::string(bytes->begin(), bytes->end()), package);
  } else if (cache.fileFor(package)) {
    auto request = engine().module<eng::WebModule>().getWebOnly(switchurl, IconCache::downloadLimits());
    co_await eng::WaitRequest(request);
    if (!request->failed()) {
      texture = decode(request->text(), package);
      if (texture) cache.store(package, request->bytes());
    }
  }
  if (!texture) {
    // Another next icon, after a breath so a dead server is not asked in a tight loop.
    co_await eng::WaitRealSeconds(1);
    ManageswitchController();
    co_return;
  }
  if (auto* ci = childImage(); ci && image()) {
    switchtempaddsprite = spriteOver(texture);
    ci->sprite = switchtempaddsprite;
  }
  // Set after the child has been given its sprite. If the timer fired first, say at 4 s with the
  // picture ready at 5 s, the slide starts here.
  isNicon = true;
  if (isTransicon) switchicontransitionmanager();
}

eng::Routine MiniADdIcon_script::CallManageRoutine(float sec) {
  co_await eng::WaitRealSeconds(sec);
  ManageswitchController();
}

eng::Routine MiniADdIcon_script::CallswitchRoutine(float sec) {
  co_await eng::WaitRealSeconds(sec);
  switchicontransitionmanager();
}

void MiniADdIcon_script::ManageswitchController() {
  while (!isNicon && switchadicon) {
    switchurl = drawAddress();
    ++recursivecalls;
    // Redraws while the draw repeats the app on show. The 13th draw is taken even so, which ends
    // the loop when the list holds a single app.
    if (GetProductName(switchurl) == tempaddpackage && recursivecalls <= 12) continue;
    recursivecalls = 0;
    switchtempaddpackage = GetProductName(switchurl);
    startRoutine(temporaryload_icon());
    return;
  }
}

// Without a picture ready this only notes the wish, and temporaryload_icon calls again when it has
// one.
void MiniADdIcon_script::switchicontransitionmanager() {
  if (!switchadicon) return;
  if (isNicon) {
    checktransition = true;
    startTime = engine().time().realtimeSinceStartup();
    isTransicon = false;
    journeyLength = glm::length(endMarker - startMarker);
    if (auto* ci = childImage()) ci->setEnabled(true);
  } else {
    isTransicon = true;
  }
}

void MiniADdIcon_script::do_transition() {
  auto* rt = object().get<eng::RectTransform>();
  if (!rt) return;
  // Share of the way covered, with speed in units per second: 100 units at 200 take 0.5 s. A zero
  // length gives 2, so the slide ends at once without a division by zero.
  const float t = journeyLength > 0 ? float(engine().time().realtimeSinceStartup() - startTime) * speed / journeyLength : 2.0f;
  rt->anchoredPosition = glm::mix(startMarker, endMarker, std::clamp(t, 0.0f, 1.0f));
  if (t > 1) {
    checktransition = false;
    rt->anchoredPosition = startMarker;
    if (auto* i = image(); i && childImage()) {
      i->sprite = childImage()->sprite;
      i->setEnabled(true);
    }
    if (auto* ci = childImage()) ci->setEnabled(false);
    // Comes last because it starts the next load, which replaces the child's sprite that was just
    // copied.
    rearrangethings();
  }
}

void MiniADdIcon_script::rearrangethings() {
  tempaddpackage = switchtempaddpackage;
  miniicon_url = storeLinkOf(tempaddpackage);
  // Must be cleared before ManageswitchController, whose loop does nothing while a next icon is
  // ready.
  isNicon = false;
  int n = 0;
  // Each list entry containing the package adds 2 s on show: three entries give 6 s before the
  // next slide is asked for.
  for (const std::string& entry : KorvexAds::arlist)
    if (entry.find(switchtempaddpackage) != std::string::npos) ++n;
  startRoutine(CallswitchRoutine(2.0f * float(n)));
  ManageswitchController();
}

void MiniADdIcon_script::OnMiniaddicon() { engine().module<eng::AddressOpener>().open(miniicon_url); }

void MiniADdIcon_script::OnCrossbtn() {
  if (!object().activeInHierarchy()) return;
  object().setActive(false);
  invoke("OnthisObject", 11);
}

void MiniADdIcon_script::OnthisObject() { object().setActive(true); }

// OnthisObject is bound because OnCrossbtn invokes it by name; the two strings must match.
void MiniADdIcon_script::bind(eng::Bindings& b) {
  b.op("OnMiniaddicon", &MiniADdIcon_script::OnMiniaddicon)
      .op("OnCrossbtn", &MiniADdIcon_script::OnCrossbtn)
      .op("OnthisObject", &MiniADdIcon_script::OnthisObject);
}

void SwapIcon::onEnable() {
  if (auto* f = BrindleAds::Instance(engine()); f && f->IsHideAds()) {
    object().setActive(false);
    return;
  }
  // Started by name so that onDisable can stop it by the same name, which bind registers.
  startRoutine("SwapLoop");
}

void SwapIcon::onDisable() { stopRoutine("SwapLoop"); }

void SwapIcon::onDestroy() {
  if (BrindleAds::Instance(engine()))
    if (eng::Object* c = object().child(0)) c->setActive(false);
}

// Each round leaves the child on for 6 s and off for 0.5 s; without a BrindleAds instance it is
// left alone.
eng::Routine SwapIcon::SwapLoop() {
  for (;;) {
    co_await eng::WaitSeconds(6);
    if (BrindleAds::Instance(engine()))
      if (eng::Object* c = object().child(0)) c->setActive(false);
    co_await eng::WaitSeconds(0.5f);
    if (BrindleAds::Instance(engine()))
      if (eng::Object* c = object().child(0)) c->setActive(true);
  }
}

void SwapIcon::bind(eng::Bindings& b) { b.routine("SwapLoop", &SwapIcon::SwapLoop); }

}  // namespace BrindleAdSdk
