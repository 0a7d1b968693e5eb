// A car's body as one vertex-coloured mesh: a lofted lower body with wheel arches, a glass house,
// lights, bumpers and the parts its kind carries, so the whole body is a single draw.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Mesh;
}
struct VehicleDef;

/// The body in the car's frame: ground under the wheels at y = 0, front towards +z.
std::shared_ptr<eng::Mesh> makeVehicleBody(const VehicleDef& d);

/// Height of the body's underside above the ground.
float vehicleBodyBottom(const VehicleDef& d);
/// Where the exhaust pipes end, in the car's frame (nitro flames come out here).
std::vector<eng::Vec3> vehicleExhausts(const VehicleDef& d);
