// JSON text output.
#include "engine/core/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace eng {

// Builds JSON by appending to one string and working out the commas itself. Keys, values and
// opening brackets all pass through separate(), which writes a comma unless the entry is the first
// in its container or directly follows a key. first_ is a stack with one flag per open container,
// so every begin call needs its matching end call, and an end call with nothing open would pop an
// empty vector.
void JsonWriter::separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::beginObject() {
  separate();
  out_ += '{';
  first_.push_back(true);
  return *this;
}
JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  first_.pop_back();
  return *this;
}
JsonWriter& JsonWriter::beginArray() {
  separate();
  out_ += '[';
  first_.push_back(true);
  return *this;
}
JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  first_.pop_back();
  return *this;
}

// Going through value() gives the key its comma and escaping. The flag is set only afterwards, so
// the next separate() skips the comma that would otherwise land between the colon and the value.
JsonWriter& JsonWriter::key(std::string_view k) {
  value(k);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view v) {
  separate();
  out_ += '"';
  // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not fall into the control
  // character branch below.
  for (unsigned char c : v) {
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_ += char(c);
        }
    }
  }
  out_ += '"';
  return *this;
}

namespace {
// Whole numbers below 2^53 are exact in a double; they are written as integers, never as 1e+06.
constexpr double kExactWhole = 9007199254740992.0;

template <class T>
std::string shortest(T v) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
  std::to_chars_result r;
  // 1000000.0 is written as 1000000 here, while 0.5 takes the other branch. The bound also keeps
  // the cast within int64 range.
  if (v == std::trunc(v) && std::fabs(double(v)) < kExactWhole)
    r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(v));
  else
    r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
  return std::string(buf, r.ptr);
}
}  // namespace

std::string JsonWriter::number(double v) { return shortest(v); }
std::string JsonWriter::number(float v) { return shortest(v); }

JsonWriter& JsonWriter::value(double v) {
  separate();
  out_ += shortest(v);
  return *this;
}

JsonWriter& JsonWriter::value(float v) {
  separate();
  out_ += shortest(v);
  return *this;
}

JsonWriter& JsonWriter::value(int v) {
  separate();
  out_ += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::value(bool v) {
  separate();
  out_ += v ? "true" : "false";
  return *this;
}

}  // namespace eng
