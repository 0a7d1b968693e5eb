// libcurl multi handle lifetime.
#include "engine/net/CurlMulti.h"

#include <utility>

namespace eng {

// Ties one curl multi handle to one owner: a move empties the source, and both the destructor and
// move assignment skip cleanup when the handle is null.
CurlMulti::CurlMulti() : handle_(curl_multi_init()) {}
CurlMulti::CurlMulti(CurlMulti&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

CurlMulti& CurlMulti::operator=(CurlMulti&& other) noexcept {
  if (this != &other) {
    if (handle_) curl_multi_cleanup(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

CurlMulti::~CurlMulti() {
  if (handle_) curl_multi_cleanup(handle_);
}

}  // namespace eng
