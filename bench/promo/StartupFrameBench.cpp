// Longest frame of the ad start-up's 10-second window while its document server accepts and never answers
// (budget: 50 ms, the frame must never wait on the network), and the mean frame.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "promo/AGameUtils.h"
#include "promo/KorvexAds.h"
#include "promo/Korvexlocal.h"
#include "promo/LoadAdIcon.h"
#include "promo/StringCipher.h"
#include "promo/UtilsSdk.h"

namespace {
using namespace BrindleAdSdk;

// Lets connections in (the kernel's backlog) and never answers them.
struct SilentServer {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  SilentServer() {
    // Zero-initialising leaves sin_port at 0, which asks the kernel for any free port, so parallel
    // runs don't collide on a fixed one.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 16);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    // The port exists only once bind has run, so it is read back through getsockname and converted
    // from network byte order.
    port = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd); }
};

void startupWindowAgainstASilentServer(benchmark::State& state) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  SilentServer server;
  // The process id keeps two runs at the same time from sharing, and at the end deleting, one
  // folder.
  const auto root = std::filesystem::temp_directory_path() / ("sd-startup-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "data");
  const std::string pass = "Bench0Pass0Phras";
  const std::string address = "http://127.0.0.1:" + std::to_string(server.port) + "/doc.xml";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before an engine reads the folder.
  std::ofstream(root / "data" / "UserDetails.xml")
      << StringCipher::Encrypt("<Ads><IDs NativePopupCount=\"0\" DN=\"D\" UR=\"" + address + "\" AUR=\"" + address + "\"/></Ads>", pass);
  AGameUtils::Cipher_Passwords = pass;
  UtilsSdk::reachabilityOverride = true;
  double longest = 0, total = 0;
  long frames = 0;
  for (auto _ : state) {
    // These classes keep static state that outlives the engine. It is reset before each new
    // engine, since the frame loop below runs on one of those statics.
    KorvexAds::reset();
    Korvexlocal::reset();
    LoadAdIcon::reset();
    eng::EngineSettings settings;
    settings.dataPath = root / "data";
    eng::Engine engine(settings);
    eng::Scene& scene = engine.loadEmptyScene("Startup");
    scene.createObject("Korvexlocal")->add<Korvexlocal>();
    scene.createObject("LoadAdIcon")->add<LoadAdIcon>();
    scene.finishBuild();
    while (Korvexlocal::onetimetimer) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.step(1.0f / 30);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      // Longest, total and frame count run on across the iterations, so the counters describe all
      // three start-ups together.
      longest = std::max(longest, ms);
      total += ms;
      ++frames;
    }
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["budget_ms"] = 50;
  state.counters["mean_frame_ms"] = frames ? total / double(frames) : 0;
  // The last engine went out of scope with the loop body, so none is still using the folder.
  std::filesystem::remove_all(root);
}
// A fixed count stops the library from choosing its own number of repeats. Its reported time
// covers a whole start-up including scene building; the per-frame figures are in the counters.
BENCHMARK(startupWindowAgainstASilentServer)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
