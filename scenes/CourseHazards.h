// Hazards of a course that move by the game clock: the motion an obstacle is given, the rings a car
// drives or jumps through, and the gantries crushers hang from.
#pragma once

#include "level/CoursePath.h"
#include "scenes/CourseRoad.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace course {

/// Moves a kinematic obstacle as its item says (nothing for a still one); either way it sleeps while
/// the car is far (its parent, the level, keeps the window).
void addTimedMotion(eng::Object& mover, const CourseItem& item);
/// A turning hoop across the road, its rim solid.
void placeRing(eng::Scene& scene, eng::Object& level, const PlacedItem& it, const Palette& pal);
/// Two posts and a beam either side of the road over a crusher, so it reads as a machine, not debris.
void placeCrusherGantry(eng::Scene& scene, eng::Object& level, const PlacedItem& it, float width, const Palette& pal);

}  // namespace course
