// Which configuration document the ad SDK is working on.
#pragma once

namespace BrindleAdSdk {

enum class XML { Local = 0, Global = 1, AGlobal = 2 };

}  // namespace BrindleAdSdk
