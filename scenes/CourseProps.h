// Scenery that a course file stands beside its road: rocks, wooded hills, tower blocks, cranes,
// grandstands and braking boards, all in one lit mesh without colliders, kept clear of the road.
#pragma once

#include <cstdint>

#include "engine/render/MeshBuilder.h"
#include "level/CoursePath.h"

namespace course {

/// Whether an item is scenery of this kind (built here, not by the item placers).
bool isProp(ItemKind kind);
/// Adds the props of one item to b: spread over its length along the road, on the side its offset
/// names and at least that far from the edge, standing on the ground at groundY.
void addProps(eng::MeshBuilder& b, const CoursePath& path, const PlacedItem& it, float groundY, std::uint32_t seed);

}  // namespace course
