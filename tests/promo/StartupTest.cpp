// The ad start-up against a local HTTP server: the local document, then the account and the global
// documents in order inside the 10-second window, the icon pre-fetch (once), the icon and its store link;
// and the same start-up against servers that refuse, hang, drip or send garbage.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/AddressOpener.h"
#include "engine/net/WebModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "promo/AGameUtils.h"
#include "engine/ui/RectTransform.h"
#include "promo/BrindleAds.h"
#include "promo/IconCache.h"
#include "promo/KorvexAds.h"
#include "promo/Korvexlocal.h"
#include "promo/LoadAdIcon.h"
#include "promo/MiniADdIcon_script.h"
#include "promo/StringCipher.h"
#include "promo/UtilsSdk.h"
#include "tests/engine/net/LocalServer.h"

using namespace BrindleAdSdk;
using Clock = std::chrono::steady_clock;

namespace {
// The server's documents and AGameUtils::Cipher_Passwords have to use the same phrase. The
// /wrongpass.xml page departs from it on purpose.
constexpr const char* kPass = "Loop0Back0Pass00";
// A frame that waited on the network would take at least the 2-second connect or stall limit set below;
// the 50 ms budget itself is shown by bench/promo.
constexpr float kNoWaitMs = 1000;

std::string enc(const std::string& xml) { return StringCipher::Encrypt(xml, kPass); }

std::string icon(std::uint8_t shade) {
  std::vector<std::uint8_t> rgba(16 * 16 * 4, shade);
  auto png = eng::encodePng(16, 16, rgba);
  return std::string(png.begin(), png.end());
}

// Serves the documents and icons and counts what was asked for.
struct AdServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> accountHits{0}, globalHits{0}, iconHits{0};
  std::atomic<bool> stopping{false};
  std::string account, global;

  AdServer() {
    server.Get("/account.xml", [this](const httplib::Request&, httplib::Response& r) {
      ++accountHits;
      r.set_content(account, "text/plain");
    });
    server.Get("/global.xml", [this](const httplib::Request&, httplib::Response& r) {
      ++globalHits;
      r.set_content(global, "text/plain");
    });
    server.Get(R"(/icons/(.+)\.png)", [this](const httplib::Request& q, httplib::Response& r) {
      // Counted before the answer is chosen, so a request that ends in a 404 or a bad picture
      // counts too. Tests that wait for three hits rely on this.
      ++iconHits;
      if (q.matches[1] == "com.gone.picture") {
        r.status = 404;
        return;
      }
      // The bad picture comes with a normal status and an image content type, so nothing but its
      // bytes gives it away.
      r.set_content(q.matches[1] == "com.bad.picture" ? std::string("<html>not a picture</html>") : icon(120), "image/png");
    });
    // Accepts and never answers, until the test ends.
    server.Get("/hang.xml", [this](const httplib::Request&, httplib::Response& r) {
      // 2000 waits of 5 ms hold the answer back for about 10 seconds, well past the 2-second stall
      // limit. The flag cuts this short, or the join in the destructor would have to sit it out.
      for (int i = 0; i < 2000 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      r.set_content("late", "text/plain");
    });
    // A byte now and then.
    server.Get("/drip.xml", [this](const httplib::Request&, httplib::Response& r) {
      // A byte every 200 ms keeps arriving well inside the 2-second stall limit, so a client that
      // waits only for silence would read on without end. Returning false ends the response.
      r.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        if (stopping) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return !stopping && sink.write("A", 1);
      });
    });
    // Promises a body and closes half way.
    server.Get("/early.xml", [](const httplib::Request&, httplib::Response& r) {
      // 10000 bytes are announced and four are sent. The second call comes with offset 4 and gives
      // up, which leaves the client with a short body.
      r.set_content_provider(10000, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        sink.write("QUJD", 4);
        return true;
      });
    });
    // 3 << 20 is 3 MiB of text.
    server.Get("/huge.xml", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(3 << 20, 'A'), "text/plain"); });
    server.Get("/garbage.xml", [](const httplib::Request&, httplib::Response& r) { r.set_content("<html>site down</html>", "text/html"); });
    server.Get("/wrongpass.xml", [](const httplib::Request&, httplib::Response& r) {
      // Well-formed XML under another pass phrase: were it accepted, com.wrong would show up in
      // the app list.
      r.set_content(StringCipher::Encrypt("<Ads><IDs NativePopupCount=\"1\" Package1=\"http://x/com.wrong.png\"/></Ads>", "Some0Other0Pass0"), "text/plain");
    });
    server.Get("/broken.xml", [](const httplib::Request&, httplib::Response& r) {
      // The pass phrase is right but the element is never closed, so this one gets past the
      // deciphering and has to be stopped by the parser.
      r.set_content(enc("<Ads><IDs NativePopupCount=\"1\" Package1=\"http://x/com.broken.png\""), "text/plain");
    });
    // The port is bound before the thread starts, so url() has its final value as soon as the
    // constructor is done. The loop below then waits up to about a second for the listener.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~AdServer() {
    // The order matters: the flag releases handlers that are still sleeping, stop() ends the
    // listening, and then the thread can be joined. Destroying a thread that is still joinable
    // would terminate the process.
    stopping = true;
    server.stop();
    thread.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

struct StartupTest : ::testing::Test {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("sd-startup-" + std::to_string(::getpid()));
  // googletest builds a new fixture for each test, so the hit counters start at zero every time.
  AdServer server;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "shipped");
    std::filesystem::create_directories(root / "player");
    resetStatics();
    AGameUtils::Cipher_Passwords = kPass;
    // Reachability is fixed here so that the result does not depend on the network of the machine
    // running the tests. The server is on the loopback address and needs none.
    UtilsSdk::reachabilityOverride = true;
    // The documents differ in size so that the list tells which one was applied last: one app from
    // the local document, two from the account and three from the global one. The account document
    // has no DN.
    server.account = enc(ids(2, "acc", "") );
    server.global = enc(ids(3, "glob", R"( DN="GlobalDev" UR=")" + server.url("/global.xml") + R"(" AUR=")" + server.url("/account.xml") + "\""));
  }
  void TearDown() override {
    // Static state outlives the fixture and the engine, so it is cleared on the way out as well as
    // on the way in.
    resetStatics();
    UtilsSdk::reachabilityOverride.reset();
    std::filesystem::remove_all(root);
  }
  static void resetStatics() {
    KorvexAds::reset();
    Korvexlocal::reset();
    LoadAdIcon::reset();
    BrindleAds::reset();
    AGameUtils::MORE_APPS_DN.clear();
  }
  // n promoted apps named com.<tag>.app<i>, with icons on the server.
  std::string ids(int n, const std::string& tag, const std::string& extra) {
    std::string s = "<Ads><IDs NativePopupCount=\"" + std::to_string(n) + "\"";
    for (int i = 1; i <= n; ++i) s += " Package" + std::to_string(i) + "=\"" + server.url("/icons/com." + tag + ".app" + std::to_string(i) + ".png") + "\"";
    return s + extra + "/></Ads>";
  }
  // The local document names the account and the global documents' addresses.
  void writeLocal(const std::string& accountAddress, const std::string& globalAddress) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before an engine reads it.
    std::ofstream(root / "shipped" / "UserDetails.xml")
        << enc(ids(1, "local", R"( DN="LocalDev" UR=")" + globalAddress + R"(" AUR=")" + accountAddress + "\""));
  }

  struct Run {
    float longestFrameMs = 0;
    bool windowClosed = false;
  };
  // Runs frames of 1/30 s of game time, sleeping a little between them so the server thread can answer,
  // until done() or the window has closed and settle frames have passed. Bounded either way.
  template <class Done>
  Run run(eng::Engine& engine, Done done, int settleFrames = 5) {
    Run r;
    int after = 0;
    for (int i = 0; i < 400; ++i) {
      const auto t0 = Clock::now();
      engine.step(1.0f / 30);
      // Only step() is timed. The sleep below is left out, or it would count as a slow frame.
      r.longestFrameMs = std::max(r.longestFrameMs, std::chrono::duration<float, std::milli>(Clock::now() - t0).count());
      if (done()) break;
      if (!Korvexlocal::onetimetimer && ++after > settleFrames) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    r.windowClosed = !Korvexlocal::onetimetimer;
    return r;
  }

  std::unique_ptr<eng::Engine> makeEngine() {
    eng::EngineSettings s;
    // Shipped files and the player's files have separate folders: the local document is read from
    // the first, and downloaded icons are looked for in the second.
    s.dataPath = root / "shipped";
    s.persistentDataPath = root / "player";
    auto engine = std::make_unique<eng::Engine>(s);
    // With launch off no outside program is started, while the opener still records the address
    // for opened().
    engine->module<eng::AddressOpener>().configure({.launch = false});
    engine->module<eng::WebModule>().configure({.connectTimeoutSeconds = 2, .stallTimeoutSeconds = 2});
    return engine;
  }
  eng::Scene& startScene(eng::Engine& engine) {
    eng::Scene& scene = engine.loadEmptyScene("Startup");
    scene.createObject("Korvexlocal")->add<Korvexlocal>();
    scene.createObject("LoadAdIcon")->add<LoadAdIcon>();
    // Called once both objects have their components, so that neither starts in a half-built
    // scene.
    scene.finishBuild();
    return scene;
  }
};
}  // namespace

TEST_F(StartupTest, ReadsLocalThenAccountThenGlobalInsideTheWindowAndPrefetchesIconsOnce) {
  writeLocal(server.url("/account.xml"), server.url("/global.xml"));
  {
    // The engine lives in this inner block, so it is gone before the second start. What carries
    // over is the player folder on disk.
    auto engine = makeEngine();
    startScene(*engine);
    // The log is shared by the whole process. The mark keeps lines written by earlier tests from
    // satisfying the searches below.
    std::size_t mark = eng::Log::instance().history().size();
    // The running flag alone cannot tell a pre-fetch that has ended from one that has not begun,
    // so the hit count is asked for as well.
    const Run r = run(*engine, [&] { return !LoadAdIcon::running && !Korvexlocal::onetimecall && server.iconHits >= 3; });
    EXPECT_LT(r.longestFrameMs, kNoWaitMs);
    // In order: local, account, global; and inside the window.
    EXPECT_FALSE(r.windowClosed);
    EXPECT_TRUE(eng::Log::instance().findSince(mark, "AACCOOUUNNTT"));
    EXPECT_TRUE(eng::Log::instance().findSince(mark, "GGGLLLOOOBBBAAALLLL"));
    EXPECT_EQ(server.accountHits, 1);
    EXPECT_EQ(server.globalHits, 1);
    // Three entries and not six: each document replaces the list of the one before instead of
    // adding to it.
    ASSERT_EQ(KorvexAds::arlist.size(), 3u);
    EXPECT_EQ(KorvexAds::arlist[2], server.url("/icons/com.glob.app3.png"));
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "GlobalDev");
    for (int i = 1; i <= 3; ++i)
      EXPECT_TRUE(std::filesystem::is_regular_file(root / "player" / ("com.glob.app" + std::to_string(i) + ".png"))) << i;
    EXPECT_EQ(server.iconHits, 3);
  }
  // A second start fetches the documents again but downloads no icon.
  resetStatics();
  AGameUtils::Cipher_Passwords = kPass;
  auto engine = makeEngine();
  startScene(*engine);
  // The server and its counters are the same as in the first start, so a second hit on the global
  // document means one new request.
  run(*engine, [&] { return !LoadAdIcon::running && !Korvexlocal::onetimecall && server.globalHits >= 2; });
  // Ten more frames give a late icon request the chance to be made before the hits are compared.
  for (int i = 0; i < 10; ++i) engine->step(1.0f / 30);
  EXPECT_EQ(server.globalHits, 2);
  EXPECT_EQ(server.iconHits, 3);
}

TEST_F(StartupTest, TheIconShowsAPromotedAppAndOpensItsStorePage) {
  writeLocal(server.url("/account.xml"), server.url("/global.xml"));
  auto engine = makeEngine();
  eng::Scene& scene = startScene(*engine);
  // The icons are all in the cache before the icon object is created, so the hit count must not
  // rise from here on.
  run(*engine, [&] { return !Korvexlocal::onetimecall && !LoadAdIcon::running && server.iconHits >= 3; });
  eng::Object* canvas = eng::UiBuilder::canvas(scene);
  eng::Object* iconObject = eng::UiBuilder::image(*canvas, {.name = "MiniAdIcon", .place = {{0, 0.5f}, {100, 0}, {120, 120}}});
  auto* script = iconObject->add<MiniADdIcon_script>();
  auto* button = iconObject->add<eng::Button>();
  // The handler is bound by its name as a string, so the compiler does not notice when the method
  // is renamed.
  button->onClick(*script, "OnMiniaddicon");
  eng::Image* image = iconObject->get<eng::Image>();
  // The picture may take some frames to appear, so up to 60 are allowed, and the assertion after
  // the loop decides.
  for (int i = 0; i < 60 && !(image->enabled() && image->sprite); ++i) {
    engine->step(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(image->enabled() && image->sprite);
  const std::string id = script->currentPackage();
  bool listed = false;
  // Which app is drawn is left open. The test asks only that it is one of the list.
  for (const auto& a : KorvexAds::arlist) listed |= KorvexAds::GetProductName(a) == id;
  EXPECT_TRUE(listed) << id;
  EXPECT_EQ(server.iconHits, 3) << "the icon came from the cache";
  eng::EventSystem::tap(*button);
  const auto opened = engine->module<eng::AddressOpener>().opened();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "market://details?id=" + id);
}

TEST_F(StartupTest, BadServersEndInsideTheWindowWithTheLocalConfiguration) {
  struct Case {
    const char* what;
    std::string account;
  };
  const Case cases[] = {
      {"refusing", "http://127.0.0.1:" + std::to_string(sdtest::closedPort()) + "/account.xml"},
      {"hanging", server.url("/hang.xml")},
      {"dripping", server.url("/drip.xml")},
      {"closing early", server.url("/early.xml")},
      {"huge", server.url("/huge.xml")},
      {"garbage", server.url("/garbage.xml")},
      {"wrong pass phrase", server.url("/wrongpass.xml")},
      {"broken XML", server.url("/broken.xml")},
      {"missing page", server.url("/nothing-here.xml")},
      {"not a web address", "file:///etc/passwd"},
  };
  for (const Case& c : cases) {
    resetStatics();
    AGameUtils::Cipher_Passwords = kPass;
    // The whole server is bad: both documents come from the same place.
    writeLocal(c.account, c.account);
    auto engine = makeEngine();
    startScene(*engine);
    // done() never holds, so the run goes on until the window has closed and the settle frames are
    // over. An answer arriving in those last frames must not change the configuration either.
    const Run r = run(*engine, [] { return false; });
    EXPECT_TRUE(r.windowClosed) << c.what;
    EXPECT_LT(r.longestFrameMs, kNoWaitMs) << c.what;
    // One entry means that the local document still stands. The name check below tells it from the
    // pages that also list a single app, com.wrong and com.broken.
    ASSERT_EQ(KorvexAds::arlist.size(), 1u) << c.what;
    EXPECT_EQ(KorvexAds::GetProductName(KorvexAds::arlist[0]), "com.local.app1") << c.what;
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "LocalDev") << c.what;
    EXPECT_EQ(server.globalHits, 0) << c.what;
  }
}

TEST_F(StartupTest, OfflineAtStartOnlyTheLocalDocumentApplies) {
  // Both addresses would work, so the absence of requests below is due to the reachability setting
  // and not to a bad address.
  writeLocal(server.url("/account.xml"), server.url("/global.xml"));
  // Replaces the value from SetUp, and has to come before the first frame, in which the start-up
  // may already ask for it.
  UtilsSdk::reachabilityOverride = false;
  auto engine = makeEngine();
  startScene(*engine);
  std::size_t mark = eng::Log::instance().history().size();
  run(*engine, [] { return !Korvexlocal::onetimecall; });
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "Internet not Available"));
  EXPECT_EQ(server.accountHits, 0);
  EXPECT_EQ(KorvexAds::arlist.size(), 1u);
  EXPECT_TRUE(KorvexAds::HaltEverything);
}

// An icon that is not a picture is not cached, one that cannot be downloaded is skipped, and neither
// stops the pre-fetch of the apps after it.
TEST_F(StartupTest, IconsThatAreNotPicturesOrCannotBeDownloadedAreSkippedAndTheRestFetched) {
  std::string list;
  int n = 0;
  // The good picture comes last on purpose: if either failure before it ended the pre-fetch, its
  // file would not be there.
  for (const char* id : {"com.bad.picture", "com.gone.picture", "com.good.picture"})
    list += " Package" + std::to_string(++n) + "=\"" + server.url(std::string("/icons/") + id + ".png") + "\"";
  // Both documents carry the same list, so the outcome does not depend on which of them the
  // pre-fetch works from.
  server.account = enc("<Ads><IDs NativePopupCount=\"3\"" + list + "/></Ads>");
  server.global = enc("<Ads><IDs NativePopupCount=\"3\"" + list + " DN=\"D\" UR=\"\" AUR=\"\"/></Ads>");
  writeLocal(server.url("/account.xml"), server.url("/global.xml"));
  auto engine = makeEngine();
  startScene(*engine);
  run(*engine, [&] { return !Korvexlocal::onetimecall && !LoadAdIcon::running && server.iconHits >= 3; });
  EXPECT_FALSE(std::filesystem::exists(root / "player" / "com.bad.picture.png"));
  EXPECT_FALSE(std::filesystem::exists(root / "player" / "com.gone.picture.png"));
  EXPECT_TRUE(std::filesystem::exists(root / "player" / "com.good.picture.png"));
}

TEST_F(StartupTest, TheCarouselSlidesToAnotherAppAndWithOneAppSlidesToTheSameOne) {
  // The icons are put straight into the cache and the list is set by hand, so this test needs
  // neither the start-up objects nor a download. The host in the addresses plays no part, because
  // the package id comes from the file name.
  const IconCache cache(root / "player");
  for (const char* id : {"com.car.one", "com.car.two"}) {
    const std::string bytes = icon(90);
    ASSERT_TRUE(cache.store(id, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
  }
  struct Case {
    std::vector<std::string> list;
    bool sameAfter;
  };
  const Case cases[] = {{{"http://h/com.car.one.png", "http://h/com.car.two.png"}, false}, {{"http://h/com.car.one.png"}, true}};
  for (const Case& c : cases) {
    resetStatics();
    KorvexAds::arlist = c.list;
    auto engine = makeEngine();
    eng::Scene& scene = engine->loadEmptyScene("Carousel");
    eng::Object* canvas = eng::UiBuilder::canvas(scene);
    eng::Object* iconObject = eng::UiBuilder::image(*canvas, {.name = "MiniAdIcon", .place = {{0.5f, 0.5f}, {0, 0}, {150, 150}}});
    // An anchor of 1.5 across a parent 150 wide puts the centre 225 from its left edge, which is
    // 150 from the parent's centre. The second picture therefore sits edge to edge with the first.
    eng::UiBuilder::image(*iconObject, {.name = "Next", .place = {{1.5f, 0.5f}, {0, 0}, {150, 150}}});
    auto* script = iconObject->add<MiniADdIcon_script>();
    script->switchadicon = true;
    scene.finishBuild();
    engine->step(0.02f);
    engine->step(0.02f);
    const std::string first = script->currentPackage();
    ASSERT_FALSE(first.empty());
    bool slid = false;
    // The first slide is due 4 s after the draw and lasts 150 / 200 s.
    for (int i = 0; i < 260; ++i) {
      engine->step(0.02f);
      // Collected with |= because the slide is over again by the time the loop ends.
      slid |= script->sliding();
    }
    EXPECT_TRUE(slid) << c.list.size();
    EXPECT_FALSE(script->sliding());
    // With two apps the slide must bring the other one. With one app it still slides, but to the
    // same package.
    EXPECT_EQ(script->currentPackage() == first, c.sameAfter) << c.list.size();
    EXPECT_EQ(script->storeLink(), "market://details?id=" + script->currentPackage());
    // Compared exactly, so a small remainder of the slide would fail here. Left in place, it could
    // add up from one slide to the next.
    EXPECT_EQ(iconObject->get<eng::RectTransform>()->anchoredPosition, eng::Vec2(0, 0)) << "back at rest after the slide";
  }
}
