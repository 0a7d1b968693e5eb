// Key names that are built from a number.
#include "progress/ProgressKeys.h"

namespace ProgressKeys {

std::string carKey(int vehicle) { return "car" + std::to_string(vehicle); }

}  // namespace ProgressKeys
