// libcurl easy handle lifetime.
#include "engine/net/CurlEasy.h"

#include <utility>

namespace eng {

// Gives one curl easy handle a single owner: moving leaves the source null, so each handle is
// cleaned up once, and assignment frees the old handle first.
CurlEasy::CurlEasy() : handle_(curl_easy_init()) {}
CurlEasy::CurlEasy(CurlEasy&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

CurlEasy& CurlEasy::operator=(CurlEasy&& other) noexcept {
  if (this != &other) {
    if (handle_) curl_easy_cleanup(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

CurlEasy::~CurlEasy() {
  if (handle_) curl_easy_cleanup(handle_);
}

}  // namespace eng
