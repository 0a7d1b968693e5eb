// Owns one libcurl easy handle (one transfer's settings and state).
#pragma once

#include <cstddef>

#include <curl/curl.h>

namespace eng {

class CurlEasy {
 public:
  /// A fresh handle; get() is null when curl could not make one.
  CurlEasy();
  /// No handle (a request that never uses curl).
  explicit CurlEasy(std::nullptr_t) {}
  CurlEasy(CurlEasy&& other) noexcept;
  CurlEasy& operator=(CurlEasy&& other) noexcept;
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;
  ~CurlEasy();

  CURL* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  CURL* handle_ = nullptr;
};

}  // namespace eng
