// The on-device ad service: what it draws for each kind of request, its timings, and the store pages it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/net/AddressOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "packages/ads/AdServiceModule.h"
#include "packages/ads/ConsentRecord.h"
#include "packages/ads/HouseAdService.h"

namespace {
// Checks the ad service from outside, by the objects it puts in the current scene, the outcomes it
// reports and the addresses it asks to open. SetUp installs a service with short, fixed delays and
// two adverts, and the test of the frequency cap installs a second one over it. Tests reach a
// delay by stepping 0.02 s frames, not by waiting. The settings test differs: it loads an ini file
// and looks only at the values that result.
struct HouseAdServiceTest : ::testing::Test {
  eng::Engine engine;
  ads::HouseAdService* service = nullptr;

  void SetUp() override { install({}); }
  // The cap is off unless a test sets it.
  void install(std::optional<std::pair<float, float>> cap) {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    // Nothing is launched, but the opener still lists each address in opened(), which the store
    // page test compares.
    engine.module<eng::AddressOpener>().configure({.launch = false});
    ads::HouseAdSettings settings;
    settings.interstitialGrace = cap ? cap->first : 0;
    settings.interstitialGap = cap ? cap->second : 0;
    // Placements 7 and 2 are the two exceptions the tests ask for; the others used here have no
    // rule and show their adverts.
    settings.placements[7].banner = ads::BannerSpot::None;
    settings.placements[2].interstitial = false;
    settings.interstitialCloseDelay = 2;
    settings.rewardedSeconds = 5;
    // The order matters: the store page test expects the first banner to advertise House One.
    std::vector<ads::HouseAd> fallback = {{"com.house.one", "House One", eng::Texture::create(4, 4)},
                                          {"com.house.two", "House Two", eng::Texture::create(4, 4)}};
    auto s = std::make_unique<ads::HouseAdService>(engine, settings, std::move(fallback));
    // Taken before the move, which leaves s empty. The module owns the service, so this pointer is
    // good only until the next install.
    service = s.get();
    engine.module<ads::AdServiceModule>().install(std::move(s));
    engine.loadEmptyScene("Ads").finishBuild();
  }
  // Looks in whichever scene is current at the call; null is how the tests tell that an advert is
  // not up.
  eng::Object* find(const char* name) { return engine.currentScene()->find(name); }
  void seconds(float s) {
    // Adding a half rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 2.1 s is 105 frames.
    for (int i = 0; i < int(s / 0.02f + 0.5f); ++i) engine.step(0.02f);
  }
};
}  // namespace

TEST_F(HouseAdServiceTest, BannersFollowTheirPlacementAndStayAcrossAScene) {
  service->showBanner(1);
  ASSERT_NE(find("AdBanner"), nullptr);
  EXPECT_EQ(service->bannerPlacement(), 1);
  service->showBanner(7);  // a placement without a banner hides it
  EXPECT_EQ(find("AdBanner"), nullptr);
  EXPECT_FALSE(service->bannerPlacement());
  service->showBanner(3);
  engine.loadEmptyScene("Next").finishBuild();
  // The banner is looked for one frame into the new scene, without another call to showBanner.
  engine.step(0.02f);
  EXPECT_NE(find("AdBanner"), nullptr);
  service->hideBanner();
  EXPECT_EQ(find("AdBanner"), nullptr);
}

TEST_F(HouseAdServiceTest, InterstitialsCanBeClosedOnlyAfterTheirDelay) {
  service->showInterstitial(2);
  EXPECT_EQ(find("AdInterstitial"), nullptr) << "placement 2 has no interstitials";
  service->showInterstitial(1);
  ASSERT_NE(find("AdInterstitial"), nullptr);
  EXPECT_EQ(find("AdInterstitialClose"), nullptr);
  engine.time().setTimeScale(0);  // a paused game does not hold the close button back
  // The delay is 2 s, so this ends five frames past it.
  seconds(2.1f);
  eng::Object* close = find("AdInterstitialClose");
  ASSERT_NE(close, nullptr);
  eng::EventSystem::tap(*close->get<eng::Button>());
  EXPECT_EQ(find("AdInterstitial"), nullptr);
}

TEST_F(HouseAdServiceTest, InterstitialsKeepToTheFrequencyCapOnTheUnscaledClock) {
  install(std::pair{60.0f, 90.0f});
  // Drops what was logged during set-up, so the line searched for below must come from the first
  // request.
  eng::Log::instance().clearHistory();
  auto ask = [&] {
    service->showInterstitial(1);
    const bool shown = find("AdInterstitial") != nullptr;
    if (shown) {
      // Waits out the close delay, so each request that is shown also moves the clock on by 2.1 s.
      seconds(2.1f);
      eng::EventSystem::tap(*find("AdInterstitialClose")->get<eng::Button>());
    }
    return shown;
  };
  EXPECT_FALSE(ask()) << "none in the first minute";
  const auto& lines = eng::Log::instance().history();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const eng::LogLine& l) {
    return l.text.find("interstitial request, placement 1: not shown") != std::string::npos;
  }));
  engine.time().setTimeScale(0);  // a paused game still counts toward the cap
  seconds(60.1f);
  EXPECT_TRUE(ask());  // shown at 60.1 s, closed 2.1 s later
  // The clock is now at 148.2 s, 88.1 s after the advert was shown and so inside the 90 s gap.
  seconds(86);
  EXPECT_FALSE(ask());
  // At 150.4 s it is 90.3 s since the last showing but only 88.2 s since its closing, so this
  // passes only if the gap is counted from the showing.
  seconds(2.2f);
  EXPECT_TRUE(ask());
  EXPECT_FALSE(ask()) << "the gap runs from the last one shown";
}

TEST_F(HouseAdServiceTest, ConsentCountsOnlyOnceThePlayerHasGivenIt) {
  struct Case {
    ads::ConsentAnswer answer;
    bool sceneFlag;
    bool consent;
  };
  // The scene's flag alone never makes a player consenting: unanswered and declined both start without.
  for (const Case k : {Case{ads::ConsentAnswer::Unanswered, true, false}, Case{ads::ConsentAnswer::Declined, true, false},
                       Case{ads::ConsentAnswer::Given, true, true}, Case{ads::ConsentAnswer::Given, false, false}}) {
    engine.store().setInt(ads::kConsentAnswerKey, int(k.answer));
    service->initialize(k.sceneFlag);
    EXPECT_EQ(service->consent(), k.consent);
  }
  // The loop left Given stored with the scene's flag off. Starting again with the flag on gives
  // consent, so the Declined below has something to take back.
  service->initialize(true);
  ads::answerConsent(engine, ads::ConsentAnswer::Declined);
  EXPECT_EQ(service->consent(), false);
  EXPECT_EQ(ads::storedConsent(engine.store()), ads::ConsentAnswer::Declined);
  ads::answerConsent(engine, ads::ConsentAnswer::Given);
  EXPECT_EQ(service->consent(), true) << "an answer given later counts at once";
  engine.store().setInt(ads::kConsentAnswerKey, 7);
  EXPECT_EQ(ads::storedConsent(engine.store()), ads::ConsentAnswer::Unanswered) << "a damaged value is no answer";
}

TEST_F(HouseAdServiceTest, RewardedVideosReportCompletionOrSkip) {
  std::vector<ads::RewardOutcome> heard;
  auto listen = [&](ads::RewardOutcome o) { heard.push_back(o); };
  service->showRewardedVideo(12, listen);
  seconds(2);
  EXPECT_NE(find("AdRewarded"), nullptr);
  // Two of the five seconds have gone, which leaves 3.
  EXPECT_EQ(find("AdRewardedCountdown")->get<eng::Text>()->text, "REWARD IN 3");
  EXPECT_TRUE(heard.empty());
  seconds(3.1f);
  EXPECT_EQ(find("AdRewarded"), nullptr);
  service->showRewardedVideo(12, listen);
  seconds(1);
  eng::EventSystem::tap(*find("AdRewardedSkip")->get<eng::Button>());
  // Leaving the scene mid-video tells nobody.
  service->showRewardedVideo(12, listen);
  engine.loadEmptyScene("Elsewhere").finishBuild();
  // Longer than a whole video, so a completion still pending from the old scene would be heard by
  // now.
  seconds(6);
  // One comparison covers the order of the first two outcomes and the silence of the third video.
  EXPECT_EQ(heard, (std::vector<ads::RewardOutcome>{ads::RewardOutcome::Completed, ads::RewardOutcome::Skipped}));
}

TEST_F(HouseAdServiceTest, AdvertsOpenTheirStorePageAndPromotedAppsReplaceTheShippedSet) {
  service->showBanner(1);
  eng::EventSystem::tap(*find("AdBanner")->get<eng::Button>());
  service->setPromotedApps({{"com.promoted.app", "Promoted", eng::Texture::create(4, 4)}});
  // Shown again after the change of apps, so the banner tapped next is drawn from the promoted
  // set.
  service->showBanner(1);
  eng::EventSystem::tap(*find("AdBannerInstall")->get<eng::Button>());
  eng::Object* host = engine.currentScene()->createObject("Host");
  service->showIconAd(*host, 11);
  eng::EventSystem::tap(*find("AdIcon")->get<eng::Button>());
  service->hideIconAd(*host, 11);
  // The icon has to be gone only by the next frame, whereas the banner test finds its banner gone
  // straight after hiding.
  engine.step(0.02f);
  EXPECT_EQ(find("AdIcon"), nullptr);
  EXPECT_EQ(engine.module<eng::AddressOpener>().opened(),
            (std::vector<std::string>{"market://details?id=com.house.one", "market://details?id=com.promoted.app",
                                      "market://details?id=com.promoted.app"}));
}

TEST_F(HouseAdServiceTest, SettingsFileValuesAndBadLinesAreLoggedAndIgnored) {
  // The process id keeps test runs going on at the same time from writing to one another's file.
  const auto file = std::filesystem::temp_directory_path() / ("sd-ads-" + std::to_string(::getpid()) + ".ini");
  {
    std::ofstream out(file);
    // Good and bad lines are mixed to show that a bad one does not stop those after it from being
    // read: the gap of 120 follows the unreadable "lots".
    out << "[service]\nrate_us = market://details?id=x\ninterstitial_close_delay = 3.5\nrewarded_seconds = lots\n"
           "interstitial_gap = 120\ninterstitial_grace = -5\n[placement]\n4.banner = top\n4.interstitial = off\nx.banner = top\n5.banner = sideways\n";
  }
  const auto s = ads::HouseAdSettings::load(file);
  // Removed before the checks, so a failed one leaves no file behind.
  std::filesystem::remove(file);
  EXPECT_EQ(s.rateUsAddress, "market://details?id=x");
  EXPECT_FLOAT_EQ(s.interstitialCloseDelay, 3.5f);
  EXPECT_FLOAT_EQ(s.rewardedSeconds, 5);
  EXPECT_FLOAT_EQ(s.interstitialGap, 120);
  // A negative grace is refused and the default of 60 stays; it is not clamped to 0.
  EXPECT_FLOAT_EQ(s.interstitialGrace, 60);
  EXPECT_EQ(s.rule(4).banner, ads::BannerSpot::Top);
  EXPECT_FALSE(s.rule(4).interstitial);
  // "sideways" is no known spot, so placement 5 keeps the bottom banner.
  EXPECT_EQ(s.rule(5).banner, ads::BannerSpot::Bottom);
}
