// Cost per frame of polling 50 open web requests that are waiting for their answers (target: under 0.1 ms).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/WebModule.h"

namespace {

/// A server on 127.0.0.1 that lets connections in (the kernel's backlog) and never answers them.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 128);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

void pollFiftyOpenRequests(benchmark::State& state) {
  SilentServer server;
  eng::Engine engine;
  auto& web = engine.module<eng::WebModule>();
  std::vector<std::shared_ptr<eng::WebRequest>> requests;
  for (int i = 0; i < 50; ++i)
    requests.push_back(web.get("http://127.0.0.1:" + std::to_string(server.port()) + "/config" + std::to_string(i)));
  // Let every transfer connect and send its request, so that the frames measured only wait.
  for (int i = 0; i < 50; ++i) {
    web.beginFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (auto _ : state) web.beginFrame();
  std::size_t done = 0;
  for (auto& r : requests) done += r->isDone();
  if (done) state.SkipWithError("requests finished during the run");
  state.counters["open"] = double(web.activeCount());
  state.SetLabel("one frame of 50 waiting requests; target < 0.1 ms");
}
BENCHMARK(pollFiftyOpenRequests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
