// One HTTP GET or local file read: in progress until the web module finishes it, then its result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/net/CurlEasy.h"

namespace eng {

class Engine;

class WebRequest {
 public:
  /// Starts a request on the engine's web module (see WebModule::get).
  static std::shared_ptr<WebRequest> get(Engine& engine, std::string address);
  static std::shared_ptr<WebRequest> get(Engine& engine, std::string address, const struct RequestLimits& limits);

  const std::string& url() const { return url_; }
  /// True once the request has finished, successfully or not. Never true in the frame it was started.
  bool isDone() const { return done_; }
  /// Empty while in progress and on success; otherwise what went wrong ("HTTP 404 Not Found",
  /// curl's message for a refused connection or a time-out, "cannot read file ...").
  const std::string& error() const { return error_; }
  bool failed() const { return done_ && !error_.empty(); }
  /// The HTTP status (200, 404 ...); 0 for files and for transfers that got no answer.
  long responseCode() const { return responseCode_; }
  /// The body as received; also filled for HTTP errors whose server sent one.
  const std::string& text() const { return body_; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
  }
  /// Ends the request now, as failed with "aborted"; a finished request is left as it is.
  void abort();

  explicit WebRequest(std::string url) : url_(std::move(url)) {}

 private:
  friend class WebModule;
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
  void finish(std::string error);

  std::string url_;
  std::string body_;
  std::string error_;
  std::string statusReason_;
  long responseCode_ = 0;
  bool done_ = false;
  bool aborted_ = false;
  bool reserved_ = false;
  bool webOnly_ = false;
  bool tooLarge_ = false;
  std::size_t maxBody_ = 0;
  CurlEasy easy_{nullptr};
  char curlError_[CURL_ERROR_SIZE] = {};
};

}  // namespace eng
