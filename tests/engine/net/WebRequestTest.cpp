// Web requests against a local HTTP server and local files, polled by the frame loop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WaitRequest.h"
#include "engine/net/WebModule.h"
#include "tests/engine/net/LocalServer.h"

namespace {

/// Steps frames until the request is done; bounded in count and time. Returns the frames it took.
int runUntilDone(eng::Engine& engine, const eng::WebRequest& request, int maxFrames = 1000) {
  // A request that is already done costs no step and returns 0. Reaching maxFrames is not reported
  // as a failure, so callers check isDone() themselves.
  int frames = 0;
  while (!request.isDone() && frames < maxFrames) {
    engine.step(0.01f);
    ++frames;
    // Real time has to pass for the server thread to answer. At 5 ms a frame the default 1000
    // frames wait at least 5 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return frames;
}

TEST(WebRequest, HttpOutcomes) {
  // Declared before the engine, so it is destroyed after it: requests and engine go away while the
  // server can still answer.
  sdtest::LocalServer server;
  eng::Engine engine;
  engine.loadEmptyScene();
  struct Case {
    const char* name;
    std::string url;
    long code;
    std::string text;
    std::string errorPart;  // empty: success
  };
  // "onnect" leaves out the first letter so that the message may spell the word with either case.
  // Both redirect rows expect empty text, though /moved-with-body does send a body.
  const Case cases[] = {
      {"success", server.url("/hello"), 200, "hello world", ""},
      {"HTTP error", server.url("/missing"), 404, "nope", "HTTP 404 Not Found"},
      {"refused connection", "http://127.0.0.1:" + std::to_string(sdtest::closedPort()) + "/", 0, "", "onnect"},
      {"redirect is not followed and is not an answer", server.url("/moved"), 302, "", "HTTP 302 Found"},
      {"a redirect's body is dropped", server.url("/moved-with-body"), 302, "", "not followed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the request starts, so the search below sees only log lines written during this
    // case.
    std::size_t mark = eng::Log::instance().history().size();
    auto request = eng::WebRequest::get(engine, c.url);
    // Even a refused connection is reported through a later step, not from inside get().
    EXPECT_FALSE(request->isDone());
    runUntilDone(engine, *request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_EQ(request->text(), c.text);
    if (c.errorPart.empty()) {
      EXPECT_EQ(request->error(), "");
      EXPECT_FALSE(request->failed());
    } else {
      EXPECT_TRUE(request->failed());
      EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
      EXPECT_TRUE(eng::Log::instance().findSince(mark, "Web: GET " + c.url + " failed"));
    }
  }
  // Failed requests must leave the module's active list just as successful ones do.
  EXPECT_EQ(engine.module<eng::WebModule>().activeCount(), 0u);
}

TEST(WebRequest, SlowAnswerLetsFramesRunAndBigBodiesArriveWhole) {
  sdtest::LocalServer server;
  eng::Engine engine;
  engine.loadEmptyScene();
  auto slow = eng::WebRequest::get(engine, server.url("/slow"));
  // Started before the slow one is waited for, so both transfers are under way in the same frames.
  auto big = eng::WebRequest::get(engine, server.url("/big"));
  // The server takes 600 ms; frames of about 5 ms must keep coming meanwhile, so polling never waits on it.
  const int frames = runUntilDone(engine, *slow);
  // 600 ms at 5 ms a frame gives at most about 120 frames. Asking for 30 allows frames of up to 20
  // ms on a busy machine, while a step that blocked on the answer would end the loop after a few.
  EXPECT_GE(frames, 30);
  EXPECT_EQ(slow->text(), "late");
  runUntilDone(engine, *big);
  EXPECT_EQ(big->error(), "");
  ASSERT_EQ(big->bytes().size(), sdtest::LocalServer::bigBody().size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of five megabytes.
  // The size is asserted first, which tells a short body from a garbled one.
  EXPECT_TRUE(big->text() == sdtest::LocalServer::bigBody());
}

TEST(WebRequest, ServerThatNeverAnswersTimesOut) {
  sdtest::LocalServer server;
  eng::Engine engine;
  engine.loadEmptyScene();
  // The /silent handler holds its answer until the server is destroyed, so only the client's own
  // limit can end this request. The 800 frames below last at least 4 seconds, well past the
  // one-second limit.
  engine.module<eng::WebModule>().configure({.connectTimeoutSeconds = 1, .stallTimeoutSeconds = 1});
  auto request = eng::WebRequest::get(engine, server.url("/silent"));
  runUntilDone(engine, *request, 800);
  ASSERT_TRUE(request->isDone());
  EXPECT_NE(request->error().find("too slow"), std::string::npos) << request->error();
  // No status line ever arrived, so the code stays 0.
  EXPECT_EQ(request->responseCode(), 0);
}

TEST(WebRequest, AServerStreamingForeverStopsAtTheBodyCap) {
  sdtest::LocalServer server;
  eng::Engine engine;
  engine.loadEmptyScene();
  // Used to grow without end (342 MB in 4 s). The default cap and one a caller chose.
  const std::pair<std::size_t, bool> caps[] = {{eng::RequestLimits{}.maxBodyBytes, false}, {std::size_t(256) << 10, true}};
  // When own is false the limits are not passed at all, which checks that get() applies the
  // default cap by itself.
  for (const auto& [cap, own] : caps) {
    eng::RequestLimits limits;
    limits.maxBodyBytes = cap;
    auto request = own ? eng::WebRequest::get(engine, server.url("/forever"), limits)
                       : eng::WebRequest::get(engine, server.url("/forever"));
    // 3000 frames last at least 15 seconds, which leaves time to receive the default cap's worth
    // of data. The handler would go on for up to 30 seconds, so the cap is expected to end the
    // transfer first.
    runUntilDone(engine, *request, 3000);
    ASSERT_TRUE(request->isDone()) << cap;
    // The message must name the cap in bytes: for the caller's own cap, 256 << 10, that is 262144.
    EXPECT_NE(request->error().find("larger than the " + std::to_string(cap) + " bytes"), std::string::npos) << request->error();
    // What had arrived before the cut is not handed out as if it were an answer.
    EXPECT_TRUE(request->text().empty());
  }
  // A caller that needs more passes a larger cap: the 5 MB body arrives whole under a 6 MB cap, not under 4 MB.
  eng::RequestLimits six, four;
  // The body is 5 * 1024 * 1024 = 5242880 bytes, between the caps of 6291456 and 4194304.
  six.maxBodyBytes = std::size_t(6) << 20;
  four.maxBodyBytes = std::size_t(4) << 20;
  auto fits = eng::WebRequest::get(engine, server.url("/big"), six);
  auto over = eng::WebRequest::get(engine, server.url("/big"), four);
  runUntilDone(engine, *fits);
  runUntilDone(engine, *over);
  EXPECT_EQ(fits->error(), "");
  EXPECT_EQ(fits->bytes().size(), sdtest::LocalServer::bigBody().size());
  EXPECT_NE(over->error().find("larger than"), std::string::npos) << over->error();
}

TEST(WebRequest, ADrippingServerIsCutOffByTheLowSpeedLimitOrTheDeadline) {
  sdtest::LocalServer server;
  eng::Engine engine;
  engine.loadEmptyScene();
  auto& web = engine.module<eng::WebModule>();
  // 4 bytes a second is below a useful rate: the stall timer used to fire only below 1 byte a second.
  web.configure({.connectTimeoutSeconds = 1, .stallTimeoutSeconds = 1});
  auto slow = eng::WebRequest::get(engine, server.url("/drip"));
  runUntilDone(engine, *slow, 800);
  // The /drip handler would keep sending for 60 seconds, so being done within the frame limit
  // means the client ended the transfer.
  ASSERT_TRUE(slow->isDone());
  EXPECT_NE(slow->error().find("too slow"), std::string::npos) << slow->error();
  // With the rate check off, the deadline still ends it.
  web.configure({.connectTimeoutSeconds = 1, .stallTimeoutSeconds = 0});
  eng::RequestLimits limits;
  // Bytes keep arriving every 250 ms, so a limit on total time is needed here. The expected text
  // is "timed out" instead of "too slow", which shows which of the two limits fired.
  limits.deadlineSeconds = 1.5f;
  auto late = eng::WebRequest::get(engine, server.url("/drip"), limits);
  runUntilDone(engine, *late, 800);
  ASSERT_TRUE(late->isDone());
  EXPECT_NE(late->error().find("timed out"), std::string::npos) << late->error();
}

TEST(WebRequest, ARedirectLoopEndsAtTheRedirectLimit) {
  sdtest::LocalServer server;
  eng::Engine engine;
  engine.loadEmptyScene();
  // Following redirects has to be switched on: with the default settings /moved ends as a failed
  // 302, as HttpOutcomes checks.
  engine.module<eng::WebModule>().configure({.followRedirects = true});
  auto followed = eng::WebRequest::get(engine, server.url("/moved"));
  runUntilDone(engine, *followed);
  EXPECT_EQ(followed->text(), "hello world");
  // Read after the followed request has finished, so its two answers are not counted against the
  // loop.
  const int before = server.requests();
  auto loop = eng::WebRequest::get(engine, server.url("/loop-a"));
  runUntilDone(engine, *loop);
  ASSERT_TRUE(loop->isDone());
  EXPECT_NE(loop->error().find("redirects"), std::string::npos) << loop->error();
  // The longest allowed chain is a, b, a, b, a, b: six answers.
  EXPECT_LE(server.requests() - before, 6) << "the first request and at most five redirects";
}

TEST(WebRequest, AddressesWithControlCharactersNeverReachCurl) {
  sdtest::LocalServer server;
  eng::Engine engine;
  engine.loadEmptyScene();
  auto& web = engine.module<eng::WebModule>();
  // The zero byte is appended as a one-character string because inside a literal it would end the
  // address early, and the test would then send a plain /hello.
  const std::string addresses[] = {server.url("/hello\r\nX-Injected: 1"), server.url("/hello\n"), server.url("/hel\tlo"),
                                   server.url("/hello\x7f"), server.url("/hello") + std::string(1, '\0') + "x",
                                   "file:///tmp/a\nb"};
  for (const std::string& address : addresses) {
    const int before = server.requests();
    // Both entry points must refuse the address, the one that accepts files as well as the
    // web-only one.
    for (auto request : {web.get(address), web.getWebOnly(address)}) {
      runUntilDone(engine, *request);
      ASSERT_TRUE(request->isDone());
      EXPECT_NE(request->error().find("control character"), std::string::npos) << request->error();
    }
    // An unchanged count shows that the refusal came before anything was sent, not after an
    // answer.
    EXPECT_EQ(server.requests(), before);
    // Nor can one forge a log line: the failure is logged on one line, its control characters escaped.
    const auto& last = eng::Log::instance().history().back().text;
    EXPECT_EQ(last.find_first_of("\r\n"), std::string::npos) << last;
  }
}

TEST(WebRequest, FileAddresses) {
  // The process id in the folder name keeps test runs at the same time from sharing files.
  const auto dir = std::filesystem::temp_directory_path() / ("sd-web-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "with space");
  std::ofstream(dir / "words.txt") << "one\ntwo\n";
  std::ofstream(dir / "with space" / "a.txt") << "spaced";
  const std::string d = dir.string();
  struct Case {
    std::string address;
    std::string text;
    std::string errorPart;
  };
  // The successful rows reach the files through a plain path, an empty host, an extra slash,
  // localhost, and an upper-case scheme with an escaped space. The remaining rows each fail for a
  // different reason, named in the error.
  const Case cases[] = {
      {d + "/words.txt", "one\ntwo\n", ""},
      {"file://" + d + "/words.txt", "one\ntwo\n", ""},
      {"file:///" + d + "/words.txt", "one\ntwo\n", ""},  // "file:///" + an absolute folder
      {"file://localhost" + d + "/words.txt", "one\ntwo\n", ""},
      {"FILE://" + d + "/with%20space/a.txt", "spaced", ""},
      {d + "/none.txt", "", "no such file"},
      {"file://" + d, "", "a folder, not a file"},
      {"file://otherhost/etc/hostname", "", "another host"},
      {"file://" + d + "/bad%zzescape", "", "bad %-escape"},
      {"gopher://127.0.0.1/", "", "unsupported address scheme \"gopher\""},
      {"", "", "empty address"},
  };
  eng::Engine engine;
  engine.loadEmptyScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    auto request = eng::WebRequest::get(engine, c.address);
    EXPECT_FALSE(request->isDone());  // files finish in the next frame, like web requests
    // A single step instead of runUntilDone, so a file that needed a second frame would fail the
    // test.
    engine.step(0.01f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), c.text);
    // A file has no HTTP status, so the code is 0 on success too. Callers have to judge by the
    // error, not by a 200.
    EXPECT_EQ(request->responseCode(), 0);
    if (c.errorPart.empty())
      EXPECT_EQ(request->error(), "");
    else
      EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
  }

  // Addresses from outside go through getWebOnly, which never reads a local file.
  for (const std::string& address : {d + "/words.txt", "file://" + d + "/words.txt"}) {
    SCOPED_TRACE(address);
    // The first loop read this same file through get(), so the refusal comes from the entry point
    // and not from a missing file.
    auto request = engine.module<eng::WebModule>().getWebOnly(address);
    engine.step(0.01f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "");
    EXPECT_NE(request->error().find("only http and https"), std::string::npos) << request->error();
  }
  std::filesystem::remove_all(dir);
}

// Its two routines differ in who holds the request: fetch leaves it to the wait alone,
// fetchAndKeep also holds it in a local variable to read the answer afterwards.
class Fetcher : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "Fetcher"; }
  // The address is taken by value because the routine outlives the call that starts it. A
  // reference to the temporary string from server.url() would dangle after the first suspension.
  eng::Routine fetch(std::string url) {
    co_await eng::WaitRequest(eng::WebRequest::get(engine(), url));
    ++resumed;
  }
  eng::Routine fetchAndKeep(std::string url) {
    auto request = eng::WebRequest::get(engine(), url);
    co_await eng::WaitRequest(request);
    result = request->text();
    doneAtFrame = engine().time().frameCount();
  }
  int resumed = 0;
  std::string result;
  // Stays negative until the answer has been stored in result; the test loop polls it.
  std::int64_t doneAtFrame = -1;
};

TEST(WebRequest, RoutinesWaitForRequestsAndDroppedRequestsAreCancelled) {
  sdtest::LocalServer server;
  eng::Engine engine;
  eng::Scene& scene = engine.loadEmptyScene();
  auto* waiter = scene.createObject("Waiter")->add<Fetcher>();
  auto* quitter = scene.createObject("Quitter")->add<Fetcher>();
  scene.finishBuild();
  waiter->startRoutine(waiter->fetchAndKeep(server.url("/slow")));
  quitter->startRoutine(quitter->fetch(server.url("/slow")));
  auto& web = engine.module<eng::WebModule>();
  // No frame has been stepped yet, so this also shows that startRoutine runs a routine up to its
  // first wait at once.
  EXPECT_EQ(web.activeCount(), 2u);

  // Deactivating the object stops its routine; the request it waited on is then held by nobody and is cancelled.
  quitter->object().setActive(false);
  // The count is checked after a step, which gives the module a frame to drop the cancelled
  // request.
  engine.step(0.01f);
  EXPECT_EQ(web.activeCount(), 1u);

  // The request handle lives inside the routine, so the loop watches the component instead. 400
  // frames last at least 2 seconds, against an answer due after 600 ms.
  for (int i = 0; i < 400 && waiter->doneAtFrame < 0; ++i) {
    engine.step(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(waiter->result, "late");
  // The other routine asked for the same slow page at the same time, so its answer would have come
  // by now had it not been cancelled.
  EXPECT_EQ(quitter->resumed, 0);
  EXPECT_EQ(web.activeCount(), 0u);

  // A request nobody keeps is dropped as well; one that is aborted ends at once.
  { auto forgotten = web.get(server.url("/slow")); }
  auto aborted = web.get(server.url("/slow"));
  aborted->abort();
  // abort() takes effect without a step, unlike ordinary completion.
  EXPECT_TRUE(aborted->isDone());
  EXPECT_EQ(aborted->error(), "aborted");
  engine.step(0.01f);
  // The aborted request is still held here, so it left the list because it ended, not because its
  // last owner went away.
  EXPECT_EQ(web.activeCount(), 0u);
}

}  // namespace
