// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread for the length of a test.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace sdtest {

class LocalServer {
 public:
  LocalServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello world", "text/plain"); });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // A redirect that carries a body of its own: never the document asked for.
    server_.Get("/moved-with-body", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
      res.set_content("a body that is not the answer", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(bigBody(), "application/octet-stream"); });
    // Accepts the request and says nothing until the test ends.
    server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("too late", "text/plain");
    });
    // Hostile answers. Each loop ends by itself (a bound in time and bytes) even if no client hangs up.
    server_.Get("/forever", [this](const httplib::Request&, httplib::Response& res) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      res.set_chunked_content_provider("application/octet-stream", [this, until](std::size_t offset, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'f');
        if (stopping_ || offset > (std::size_t(4) << 30) || std::chrono::steady_clock::now() > until) {
          sink.done();
          return true;
        }
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      res.set_chunked_content_provider("text/plain", [this, until](std::size_t, httplib::DataSink& sink) {
        if (stopping_ || std::chrono::steady_clock::now() > until) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));  // 4 bytes a second
        return sink.write("d", 1);
      });
    });
    server_.Get("/loop-a", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop-b"); });
    server_.Get("/loop-b", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop-a"); });
    server_.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests_; });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LocalServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  /// Requests answered so far.
  int requests() const { return requests_; }

  /// Five megabytes that are not all the same byte, so that a lost or moved chunk shows.
  static const std::string& bigBody() {
    static const std::string body = [] {
      std::string s(5 * 1024 * 1024, '\0');
      std::uint32_t x = 12345;
      for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
      }
      return s;
    }();
    return body;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
};

/// A port on 127.0.0.1 that nothing listens on.
inline int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);  // bound but never listened on, and now free again
  return ntohs(a.sin_port);
}

}  // namespace sdtest
