// The product id an advert's address names: its last path segment without the extension.
#pragma once

#include <string>

/// An address without a "/" or a "." is taken as the id itself; so is a last segment without a ".".
std::string productNameOf(const std::string& address);
