// Percent-encoding for the parts of addresses the program puts together or takes apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Encodes everything but letters, digits and "-._~", so a value cannot add to a query or a path.
std::string percentEncode(std::string_view text);
/// Decodes %-escapes; nothing for a "%" that two hex digits do not follow.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace eng
