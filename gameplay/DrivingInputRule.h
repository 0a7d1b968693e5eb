// When the player's vehicle may take driving input. One rule for the cars and the motorbike, so a
// vehicle never drives behind a panel that hides its controls.
#pragma once

namespace eng {
class Object;
}
class MAPlayUI;

/// True while the vehicle's driving controls are up and usable: its control panel (`RcPanel` for the
/// cars, `bikepanel` for the motorbike) is shown, neither the pause nor the fail panel is up, the
/// settings drawer is closed, and the start countdown is not counting (it has said "GO"). While it is false
/// the vehicle ignores the driver and holds its brakes; whatever is held at the moment it turns true
/// counts from then on, so a throttle held through the countdown launches the car at "GO".
bool drivingInputAllowed(const MAPlayUI& controller, const eng::Object* controls);

/// The same rule for the running gameplay controller; true when there is none (a scene without one).
bool drivingInputAllowed(const eng::Object* controls);
