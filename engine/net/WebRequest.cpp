// Receiving a request's body and status line, and finishing it.
#include "engine/net/WebRequest.h"

#include "engine/core/Engine.h"
#include "engine/net/WebModule.h"

namespace eng {

std::shared_ptr<WebRequest> WebRequest::get(Engine& engine, std::string address) {
  return engine.module<WebModule>().get(std::move(address));
}

std::shared_ptr<WebRequest> WebRequest::get(Engine& engine, std::string address, const RequestLimits& limits) {
  return engine.module<WebModule>().get(std::move(address), limits);
}

void WebRequest::abort() {
  if (done_) return;
  aborted_ = true;
  finish("aborted");
}

void WebRequest::finish(std::string error) {
  done_ = true;
  error_ = std::move(error);
}

std::size_t WebRequest::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* r = static_cast<WebRequest*>(self);
  if (r->aborted_) return 0;  // makes curl end the transfer
  if (!r->reserved_) {
    r->reserved_ = true;
    curl_off_t length = -1;
    // Capped so that a lying Content-Length cannot make us reserve more than the body may hold.
    if (curl_easy_getinfo(r->easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
      r->body_.reserve(std::size_t(std::min<curl_off_t>(length, curl_off_t(r->maxBody_))));
  }
  const std::size_t n = size * count;
  if (n > r->maxBody_ - r->body_.size()) {
    r->tooLarge_ = true;
    return 0;  // ends the transfer
  }
  r->body_.append(data, n);
  return n;
}

std::size_t WebRequest::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* r = static_cast<WebRequest*>(self);
  std::string_view line(data, size * count);
  if (line.substr(0, 5) == "HTTP/") {
    // "HTTP/1.1 404 Not Found": keep the reason of the last status line (after any 100 Continue).
    const std::size_t code = line.find(' ');
    const std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    r->statusReason_.clear();
    if (reason != std::string_view::npos) {
      std::string_view text = line.substr(reason + 1);
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
      r->statusReason_ = text;
    }
  }
  return size * count;
}

}  // namespace eng
