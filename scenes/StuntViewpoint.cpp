/*
 * Picks a distance along the course, then steps sideways and up from the road there.
 */
#include "scenes/StuntViewpoint.h"

namespace course {

eng::Vec3 stuntViewpoint(const CoursePath& path) {
  float along = path.length * 0.5f;
  for (const PlacedItem& it : path.items)
    if (it.item.kind == ItemKind::Stunt) {
      // A 50 m stretch starting at 200 m gives 240 m.
      along = it.distance + kViewpointAlong * stuntLength(it.item);
      break;
    }
  const PathSample& s = sampleAt(path, along);
  return pointAt(path, along, false) + s.right() * (s.width / 2 + kViewpointAside) + s.up * kViewpointUp;
}

}  // namespace course
