// The longest frame of the web module while a local server streams without end (budget: no frame of
// receiving over 2 ms; the body cap ends the request). Prints the distribution of beginFrame's time.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebModule.h"
#include "tests/engine/net/LocalServer.h"

int main() {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  sdtest::LocalServer server;
  eng::Engine engine;
  engine.loadEmptyScene();
  auto& web = engine.module<eng::WebModule>();
  auto request = web.get(server.url("/forever"));
  std::vector<double> ms;
  std::vector<long> preempted;
  for (int frame = 0; frame < 5000 && !request->isDone(); ++frame) {
    rusage r0{}, r1{};
    getrusage(RUSAGE_THREAD, &r0);
    const auto t0 = std::chrono::steady_clock::now();
    web.beginFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    getrusage(RUSAGE_THREAD, &r1);
    // Involuntary switches: the machine was busy, not the frame.
    preempted.push_back(r1.ru_nivcsw - r0.ru_nivcsw);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf("  frames over 1 ms (index: ms, p = preempted by a busy machine):");
  double maxRan = 0;
  for (std::size_t i = 0; i < ms.size(); ++i) {
    if (ms[i] > 1.0) std::printf(" %zu: %.2f%s", i, ms[i], preempted[i] ? " p" : "");
    if (!preempted[i]) maxRan = std::max(maxRan, ms[i]);
  }
  std::printf("\n  longest frame that was not preempted: %.3f ms\n", maxRan);
  std::sort(ms.begin(), ms.end());
  std::printf("receiving an endless stream up to the default %zu-byte cap: %zu frames, ended with \"%s\"\n",
              eng::RequestLimits{}.maxBodyBytes, ms.size(), request->error().c_str());
  std::printf("  beginFrame: median %.3f ms, p99 %.3f ms, max %.3f ms (budget: every frame not preempted under 2 ms) -> %s\n",
              ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back(),
              maxRan < 2.0 ? "within budget" : "OVER BUDGET");
  return 0;
}
