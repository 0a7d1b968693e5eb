// Owns one libcurl multi handle: many transfers driven together without blocking.
#pragma once

#include <curl/curl.h>

namespace eng {

class CurlMulti {
 public:
  CurlMulti();
  CurlMulti(CurlMulti&& other) noexcept;
  CurlMulti& operator=(CurlMulti&& other) noexcept;
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;
  /// Every easy handle must have been removed before.
  ~CurlMulti();

  CURLM* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  CURLM* handle_ = nullptr;
};

}  // namespace eng
