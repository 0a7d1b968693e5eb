// Where the slow-motion glide takes the camera: low beside the far part of the course's first stunt
// stretch, close enough that the car stays large on screen while the camera closes in on the point.
#pragma once

#include "engine/core/Math.h"
#include "level/CoursePath.h"

namespace course {

/// Share of a stunt stretch, from its start, that the viewpoint stands beside.
inline constexpr float kViewpointAlong = 0.8f;
/// Metres beyond the road's edge and above the road.
inline constexpr float kViewpointAside = 3.0f, kViewpointUp = 2.5f;

/// The viewpoint for a laid-out course (beside its middle when it has no stunt stretch).
eng::Vec3 stuntViewpoint(const CoursePath& path);

}  // namespace course
