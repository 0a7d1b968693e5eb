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

/// What one request may cost. Every request has them (WebSettings::limits unless the caller passes its
/// own), so a hostile or broken server cannot make one grow, last or bounce for ever.
struct RequestLimits {
  /// The largest body accepted (also for files); a larger answer fails with what was received dropped.
  /// Configuration documents and icons are far smaller; pass more where a download needs it.
  std::size_t maxBodyBytes = std::size_t(8) << 20;
  /// The whole request, connecting included, fails after this long. 0: no deadline.
  float deadlineSeconds = 60;
  /// A transfer slower than this (bytes a second) for WebSettings::stallTimeoutSeconds fails: a server
  /// dripping a few bytes a second holds nothing for long.
  long lowSpeedBytesPerSecond = 1024;
  /// Redirects followed at most (when following is on).
  int maxRedirects = 5;
};

struct WebSettings {
  /// Longest wait for a connection; a server that is down fails after this.
  float connectTimeoutSeconds = 10;
  /// A transfer that receives less than limits.lowSpeedBytesPerSecond for this long fails, so a server
  /// that never answers or drips cannot hold a request. Whole seconds; 0 turns the check off.
  int stallTimeoutSeconds = 15;
  /// curl's default: a redirect is returned as it is (its status and body), not followed.
  bool followRedirects = false;
  /// The limits of requests that do not pass their own.
  RequestLimits limits = {};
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
  std::shared_ptr<WebRequest> get(std::string address, const RequestLimits& limits);
  /// As get, for addresses that come from outside (a downloaded document): anything but http and https
  /// fails, so such an address can never make the game read a local file.
  std::shared_ptr<WebRequest> getWebOnly(std::string address);
  std::shared_ptr<WebRequest> getWebOnly(std::string address, const RequestLimits& limits);
  /// Moves every transfer on as far as it can go without waiting, and finishes the completed ones.
  void beginFrame() override;
  /// Requests not finished yet.
  std::size_t activeCount() const { return transfers_.size() + files_.size(); }

 private:
  void startTransfer(const std::shared_ptr<WebRequest>& request, const RequestLimits& limits);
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
