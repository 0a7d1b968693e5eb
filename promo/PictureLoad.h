// Loads a shipped picture through the web request facility and shows it on a panel's image.
#pragma once

#include <string>

#include "engine/core/Routine.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace BrindleAdSdk {

/// A routine: requests the address; on error logs "filenotfound" with the reason; otherwise the panel's image
/// (if it has one) is enabled and shows the picture. shown, if given, is set once the picture is up.
eng::Routine loadPicture(eng::Engine& engine, std::string address, eng::Object* panel, bool* shown = nullptr);

}  // namespace BrindleAdSdk
