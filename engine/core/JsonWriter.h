// A small streaming JSON writer for the scenario dump.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view k);
  JsonWriter& value(std::string_view v);
  JsonWriter& value(const char* v) { return value(std::string_view(v)); }
  /// Numbers are written exactly: the shortest text that reads back to the same value, whole numbers
  /// without a fraction or exponent; NaN and infinities (which JSON lacks) as null.
  JsonWriter& value(double v);
  /// A float's own shortest text (0.1f shows as 0.1, not as the double it widens to).
  JsonWriter& value(float v);
  JsonWriter& value(int v);
  JsonWriter& value(bool v);
  template <class T>
  JsonWriter& field(std::string_view k, const T& v) {
    key(k);
    return value(v);
  }
  const std::string& str() const { return out_; }

  /// The number text value() writes; "null" for NaN and infinities.
  static std::string number(double v);
  static std::string number(float v);

 private:
  void separate();
  std::string out_;
  std::vector<bool> first_;
  bool afterKey_ = false;
};

}  // namespace eng
