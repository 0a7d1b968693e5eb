// The facade and the placement components against a fake ad service that records what it was asked.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/AddressOpener.h"
#include "packages/ads/AdServiceModule.h"
#include "promo/AGameUtils.h"
#include "promo/AdPlacementComponents.h"
#include "promo/BrindleAds.h"
#include "promo/MiniADdIcon_script.h"
#include "promo/PlayerPrefManager.h"
#include "promo/RewardedVideoButton.h"
#include "promo/UtilsSdk.h"

using namespace BrindleAdSdk;

namespace {
// Writes down each advert request as a short line of text, so a test can compare the whole
// sequence, order included, with what it expects. The fixture below installs it as the ad service
// and puts a BrindleAds facade in the scene. Tests then switch panels on and off, press the reward
// button or call the facade, and look at the recorded lines, the wallet, the log or the opened
// addresses. Availability, addresses and the video's outcome are fixed answers, so nothing here
// depends on a network.
struct FakeAds : ads::AdMediation {
  std::vector<std::string> calls;
  ads::RewardOutcome outcome = ads::RewardOutcome::Completed;
  void initialize(bool c) override { calls.push_back(c ? "init yes" : "init no"); }
  void showBanner(int p) override { calls.push_back("banner " + std::to_string(p)); }
  void hideBanner() override { calls.push_back("hide banner"); }
  void showInterstitial(int p) override { calls.push_back("interstitial " + std::to_string(p)); }
  void showNativeAd(eng::Object& o, int p) override { calls.push_back("native " + std::to_string(p) + " " + o.name()); }
  void hideNativeAd(int p) override { calls.push_back("hide native " + std::to_string(p)); }
  void showIconAd(eng::Object& o, int p) override { calls.push_back("icon " + std::to_string(p) + " " + o.name()); }
  void hideIconAd(eng::Object& o, int p) override { calls.push_back("hide icon " + std::to_string(p) + " " + o.name()); }
  void loadRewardedVideo(int p) override { calls.push_back("load video " + std::to_string(p)); }
  void showRewardedVideo(int p, std::function<void(ads::RewardOutcome)> done) override {
    calls.push_back("video " + std::to_string(p));
    // The outcome is reported before the call returns, so a test can check the payment right after
    // the button press without stepping the engine.
    if (done) done(outcome);
  }
  bool isRewardedVideoAvailable(int) const override { return true; }
  std::string rateUsAddress() const override { return "market://details?id=com.test.game"; }
  std::string moreAppsAddress() const override { return "market://search?q=pub:Tester"; }
  bool hideAds() const override { return false; }
};

// Stands in for the gameplay controller's reward operation.
struct Wallet : eng::Behaviour {
  std::string_view typeName() const override { return "Wallet"; }
  int paid = 0;
  void rewardvido() { paid += 2000; }
  // Publishes the payment under a name. The button is given nothing but the wallet as its target,
  // so a changed paid shows that the operation was reached.
  void bind(eng::Bindings& b) override { b.op("rewardvido", &Wallet::rewardvido); }
};

struct FacadeTest : ::testing::Test {
  eng::Engine engine;
  FakeAds* fake = nullptr;
  eng::Scene* scene = nullptr;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    // The facade's instance and isBack are static. They are cleared before and after each test, so
    // that none depends on which ran earlier.
    BrindleAds::reset();
    BackToMainMenuAd::isBack = false;
    auto f = std::make_unique<FakeAds>();
    // The plain pointer has to be taken before the move, because the module owns the fake
    // afterwards. It must not be used once another service has been installed.
    fake = f.get();
    engine.module<ads::AdServiceModule>().install(std::move(f));
    // With launch off, addresses are recorded in opened() but no browser or mail program is
    // started.
    engine.module<eng::AddressOpener>().configure({.launch = false});
    scene = &engine.loadEmptyScene("Ads");
    scene->createObject("BrindleAds")->add<BrindleAds>();
    scene->finishBuild();
    // Drops whatever the facade asked for while starting up, so each test begins with an empty
    // list.
    fake->calls.clear();
  }
  void TearDown() override {
    BrindleAds::reset();
    BackToMainMenuAd::isBack = false;
  }
  // An inactive panel carrying the placement.
  template <class T>
  std::pair<eng::Object*, T*> panel(const char* name) {
    eng::Object* o = scene->createObject(name);
    // The object is switched off before the component is added. Otherwise the placement would come
    // alive with its default fields, before the test could set them.
    o->setActive(false);
    return {o, o->add<T>()};
  }
  // Makes such a panel when called, with the placement's fields set by `set`.
  template <class T, class Set>
  std::function<eng::Object*()> placed(const char* name, Set set) {
    // name and set are copied into the function because it runs later, when the arguments of
    // placed are gone.
    return [this, name, set] {
      auto [o, c] = panel<T>(name);
      set(*c);
      return o;
    };
  }
  using Calls = std::vector<std::string>;
};
}  // namespace

TEST_F(FacadeTest, BackToMainMenuShowsTheInterstitialFromItsSecondActivationInARun) {
  auto [menu, ad] = panel<BackToMainMenuAd>("MainPanel");
  ad->sceneIndex = 1;
  // The first activation shows a banner and notes in the static isBack that the menu has been
  // seen. The second one, finding that note, puts the interstitial in front.
  menu->setActive(true);
  EXPECT_EQ(fake->calls, (Calls{"hide banner", "banner 1"}));
  menu->setActive(false);
  fake->calls.clear();
  menu->setActive(true);
  EXPECT_EQ(fake->calls, (Calls{"interstitial 1", "hide banner", "banner 1"}));
}

TEST_F(FacadeTest, PanelsShowAndHideTheirAdvertsAsTheirPlacementsSay) {
  struct Case {
    std::function<eng::Object*()> make;  // the inactive panel with its placement set
    bool thenHide;
    Calls expected;
  } cases[] = {
      {placed<PanelAds>("PausePanel", [](PanelAds& c) { c.PanelAdsIndex = 6, c.SmartBannerIndex = 7; }), true,
       {"hide banner", "banner 6", "interstitial 6", "hide banner", "banner 7"}},
      {placed<PrivacyPolicyAd>("QuitPanel", [](PrivacyPolicyAd& c) { c.sceneIndex = 1; }), true,
       {"hide banner", "hide banner", "banner 1"}},
      {placed<LoadingAd>("LoadingPanel", [](LoadingAd& c) { c.sceneIndex = 5; }), true,
       {"hide banner", "banner 5", "hide banner"}},
      {placed<SelectionSceneAds>("modeSelection", [](SelectionSceneAds& c) { c.sceneIndex = 2; }), false,
       {"interstitial 2", "hide banner", "banner 2"}},
      {placed<BrindleNativeAd>("NativeCard", [](BrindleNativeAd& c) { c.sceneIndex = 4; }), true,
       {"native 4 NativeCard", "hide native 4"}},
  };
  for (const Case& c : cases) {
    eng::Object* o = c.make();
    SCOPED_TRACE(o->name());
    // Cleared between making the panel and activating it, so the expected list holds just the
    // calls caused by switching it.
    fake->calls.clear();
    o->setActive(true);
    // The calls made on hiding are added to the same list, after those made on showing. For
    // PausePanel the banner thus goes from index 6 to 7.
    if (c.thenHide) o->setActive(false);
    EXPECT_EQ(fake->calls, c.expected);
  }
}

TEST_F(FacadeTest, IconAdvertsRefreshEveryEightAndAHalfSecondsWhileShown) {
  auto [host, iconAd] = panel<BrindleIconAd>("IconHost");
  iconAd->sceneIndex = 11;
  host->setActive(true);
  // 8.6 s is just past one refresh at 8.5 s, so the list holds the first icon and one
  // hide-and-show pair.
  for (int i = 0; i < 430; ++i) engine.step(0.02f);  // 8.6 s
  EXPECT_EQ(fake->calls, (Calls{"icon 11 IconHost", "hide icon 11 IconHost", "icon 11 IconHost"}));
  host->setActive(false);
  fake->calls.clear();
  // Ten seconds is longer than a full refresh period, so a timer still running after the panel was
  // hidden would show up here.
  for (int i = 0; i < 500; ++i) engine.step(0.02f);
  EXPECT_EQ(fake->calls, (Calls{}));
}

TEST_F(FacadeTest, TheRewardIsPaidOnlyForAVideoWatchedToTheEnd) {
  eng::Object* o = scene->createObject("Controller");
  Wallet* wallet = o->add<Wallet>();
  auto* button = o->add<RewardedVideoButton>();
  button->target = wallet;
  button->sceneIndex = 12;
  const std::pair<ads::RewardOutcome, int> cases[] = {
      {ads::RewardOutcome::Skipped, 0}, {ads::RewardOutcome::NotAvailable, 0}, {ads::RewardOutcome::Completed, 2000}};
  for (auto [outcome, paid] : cases) {
    // The payment is reset for each outcome, so the 2000 of one case cannot hide in the next.
    wallet->paid = 0;
    fake->outcome = outcome;
    button->OnRewardButton();
    EXPECT_EQ(wallet->paid, paid) << int(outcome);
  }
}

TEST_F(FacadeTest, RequestsWithoutAServiceOrAFacadeAreLoggedAndNothingBreaks) {
  // From here on there is no service, and this test leaves the fake alone.
  engine.module<ads::AdServiceModule>().install(nullptr);
  std::size_t mark = eng::Log::instance().history().size();
  BrindleAds::Instance(engine)->ShowSmartBanner(3);
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "BrindleAds ShowSmartBanner: no ad-mediation service"));
  // A second facade destroys itself; the first stays the instance.
  BrindleAds* first = BrindleAds::Instance(engine);
  scene->createObject("Second")->add<BrindleAds>();
  // The step gives the second facade the chance to remove itself before the scene is searched for
  // it.
  engine.step(0.02f);
  EXPECT_EQ(BrindleAds::Instance(engine), first);
  EXPECT_EQ(scene->find("Second"), nullptr);
  // No facade at all.
  eng::Scene& bare = engine.loadEmptyScene("Bare");
  bare.finishBuild();
  mark = eng::Log::instance().history().size();
  eng::Object* p = bare.createObject("Panel");
  p->setActive(false);
  p->add<ShowSmartBanner>();
  // The placement was added to an inactive panel, so its request goes out here, after the mark,
  // and finds no facade to take it.
  p->setActive(true);
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "no BrindleAds in the scene"));
}

TEST_F(FacadeTest, StoreLinksGoThroughTheOpener) {
  // These two addresses come from the service, as the fake answers them. Those of AGameUtils below
  // are put together from its static fields.
  BrindleAds::Instance(engine)->RateUs();
  BrindleAds::Instance(engine)->MoreApps();
  AGameUtils::PACKAGE_NAME = "com.stuntdrive.game";
  AGameUtils::MORE_APPS_DN = "";
  AGameUtils::rateUsLink(engine);
  AGameUtils::moreAppsLink(engine);
  // The name contains a space, an ampersand and an equals sign, which must arrive as %20, %26 and
  // %3D. Left as they are, "&x=1" would become a parameter of its own in the address.
  AGameUtils::MORE_APPS_DN = "Dev Name&x=1";
  AGameUtils::moreAppsLink(engine);
  AGameUtils::EMAIL_ID = "feedback@example.org";
  AGameUtils::PRODUCT_NAME = "Stunt Drive";
  // mailto has to be among the allowed schemes before the mail is sent. The opener keeps its
  // record through this second configure, which is why the list below still begins with the first
  // address.
  engine.module<eng::AddressOpener>().configure({.allowedSchemes = {"http", "https", "market", "mailto"}, .launch = false});
  AGameUtils::SendFeedbackMail(engine);
  EXPECT_EQ(engine.module<eng::AddressOpener>().opened(),
            (std::vector<std::string>{"market://details?id=com.test.game", "market://search?q=pub:Tester",
                                      "market://details?id=com.stuntdrive.game", "market://search?q=pub:",
                                      "market://search?q=pub:Dev%20Name%26x%3D1",
                                      "mailto:feedback@example.org?subject=Stunt%20Drive%20com.stuntdrive.game%201.0"}));
}

TEST_F(FacadeTest, RewardCountersAddAndSettingsHelpersReadBack) {
  auto* prefs = scene->createObject("Prefs")->add<PlayerPrefManager>();
  prefs->SetGameCoins(5);
  prefs->SetGameCoins(5);
  prefs->SetGameReward(1, 2, 3);
  // SetGameCoins adds to the balance instead of replacing it, and the first value of SetGameReward
  // goes to the coins too: 5 + 5 + 1 = 11.
  EXPECT_EQ(prefs->GetGameCoins(), 11);
  EXPECT_EQ(prefs->GetGameDiamonds(), 2);
  EXPECT_EQ(prefs->GetGameGems(), 3);
  auto& store = engine.store();
  EXPECT_FALSE(UtilsSdk::isRated(store));
  UtilsSdk::setRating(store);
  EXPECT_EQ(store.getInt("QMVAppRatedOrNot"), 1);
  UtilsSdk::setBooleanValue(store, "flag", true);
  EXPECT_TRUE(UtilsSdk::getBooleanValue(store, "flag"));
  // A stored 1 reads as true but 2 does not, so the helper compares with 1 and does not accept
  // just any non-zero number.
  store.setInt("flag", 2);
  EXPECT_FALSE(UtilsSdk::getBooleanValue(store, "flag"));
}

TEST_F(FacadeTest, SwapIconHidesItsChildAfterSixSecondsForHalfASecond) {
  eng::Object* swap = scene->createObject("Swap");
  swap->setActive(false);
  eng::Object* child = scene->createObject("Icon", swap);
  swap->add<SwapIcon>();
  swap->setActive(true);
  // 295 steps are 5.9 s, just short of the six seconds. Ten more reach 6.1 s, with the child
  // hidden, and another 25 reach 6.6 s, just after the half second is over.
  for (int i = 0; i < 295; ++i) engine.step(0.02f);
  EXPECT_TRUE(child->activeSelf());
  for (int i = 0; i < 10; ++i) engine.step(0.02f);
  EXPECT_FALSE(child->activeSelf());
  for (int i = 0; i < 25; ++i) engine.step(0.02f);
  EXPECT_TRUE(child->activeSelf());
  // Stopped while hidden, the loop does not come back.
  swap->setActive(false);
  for (int i = 0; i < 700; ++i) engine.step(0.02f);
  EXPECT_TRUE(child->activeSelf());
}
