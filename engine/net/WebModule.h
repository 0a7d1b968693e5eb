// The web service: HTTP GETs on a curl multi handle, polled once a frame without blocking, and local file reads.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/net/CurlMulti.h"
#include "engine/net/WebRequest.h"

namespace eng {

struct WebSettings {
  /// Longest wait for a connection; a server that is down fails after this.
  float connectTimeoutSeconds = 10;
  /// A transfer that receives nothing for this long fails, so a server that never answers cannot hold a
  /// request for ever. Whole seconds; 0 waits for ever.
  int stallTimeoutSeconds = 30;
  /// curl's default: a redirect is returned as it is (its status and body), not followed.
  bool followRedirects = false;
};

class WebModule : public EngineModule {
 public:
  explicit WebModule(Engine& engine);
  ~WebModule() override;

  /// Applies to requests started afterwards.
  void configure(WebSettings settings) { settings_ = settings; }
  const WebSettings& settings() const { return settings_; }

  /// Starts a GET of an http or https address, or a read of a local file (a plain path or a file:// address).
  /// It finishes in a later frame; a request nobody holds any more is cancelled.
  std::shared_ptr<WebRequest> get(std::string address);
  /// As get, for addresses that come from outside (a downloaded document): anything but http and https
  /// fails, so such an address can never make the game read a local file.
  std::shared_ptr<WebRequest> getWebOnly(std::string address);
  /// Moves every transfer on as far as it can go without waiting, and finishes the completed ones.
  void beginFrame() override;
  /// Requests not finished yet.
  std::size_t activeCount() const { return transfers_.size() + files_.size(); }

 private:
  void startTransfer(const std::shared_ptr<WebRequest>& request);
  void readFile(WebRequest& request);
  void complete(WebRequest& request, CURLcode result);
  void detach(WebRequest& request);
  void fail(WebRequest& request, std::string error);

  WebSettings settings_;
  bool curlReady_ = false;
  CurlMulti multi_;
  std::chrono::steady_clock::time_point curlDue_{};
  std::vector<std::shared_ptr<WebRequest>> transfers_;
  // File reads and requests that failed before reaching curl; finished on the next frame, as transfers are.
  std::vector<std::shared_ptr<WebRequest>> files_;
};

}  // namespace eng
