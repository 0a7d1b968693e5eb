/*
 * Cuts an address to a bare id by plain string search: icons/com.x.game.png gives com.x.game.
 */
#include "promo/ProductName.h"

std::string productNameOf(const std::string& s) {
  if (s.find('/') == std::string::npos || s.find('.') == std::string::npos) return s;
  const std::string last = s.substr(s.rfind('/') + 1);
  const auto dot = last.rfind('.');
  return dot == std::string::npos ? last : last.substr(0, dot);
}
