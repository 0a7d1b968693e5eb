/*
 * Gives course obstacles their clock-driven motion and builds a solid turning ring and the frame
 * over a crusher. An item's timing values are copied into a HazardTiming, which a TimedHazard on
 * the object holds. The object is also registered with the level's TimedHazardWindow, so it has to
 * be a child of the level first. The obstacle placer in CourseItems.cpp calls the motion and
 * gantry functions, and the table there calls the ring.
 */
#include "scenes/CourseHazards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "level/TimedHazard.h"
#include "level/TimedHazardWindow.h"
#include "scenes/CourseItems.h"

namespace course {

using eng::Object;

// The window is found through the mover's parent, so parent it to the level before this call; a
// mover without a parent is not registered. Still items get no TimedHazard.
void addTimedMotion(Object& mover, const CourseItem& item) {
  HazardTiming timing;
  timing.amplitude = item.amplitude;
  timing.period = item.period;
  timing.phase = item.phase;
  bool moves = true;
  switch (item.motion) {
    case Motion::Still: moves = false; break;
    case Motion::Slide: timing.move = HazardMove::Slide; break;
    case Motion::Swing: timing.move = HazardMove::Swing; break;
    case Motion::Spin: timing.move = HazardMove::Spin; break;
    case Motion::Lift: timing.move = HazardMove::Lift; break;
    case Motion::Crush: timing.move = HazardMove::Crush; break;
  }
  if (moves) mover.add<TimedHazard>()->timing = timing;
  // Still or moving, an obstacle costs nothing while the car is far from it.
  if (Object* level = mover.parent()) TimedHazardWindow::of(*level).addObstacle(mover);
}

namespace {
constexpr float kTau = 6.2831853f;
constexpr int kRingSegments = 16;
}  // namespace

void placeRing(eng::Scene& scene, Object& level, const PlacedItem& it, const Palette& pal) {
  // Without a width the ring reaches 3 m past each road edge, and without a height its centre sits
  // one radius up: a 10 m road gives radius 8, centred 8 m above the road.
  const float radius = (it.item.width > 0 ? it.item.width : it.roadWidth + 6) / 2;
  const float height = it.item.height > 0 ? it.item.height : radius;
  const float tube = 0.7f;
  Object* ring = scene.createObject("Ring", &level);
  ring->transform().setPosition(it.position + it.up * height);
  ring->transform().setRotation(glm::quatLookAtLH(it.forward, it.up));
  // Painted in alternating bands so that its turning shows; each band is a solid box the car meets.
  const float band = 2 * radius * std::sin(kTau / kRingSegments / 2) + 0.2f;
  for (int i = 0; i < kRingSegments; ++i) {
    const float mid = kTau * (float(i) + 0.5f) / kRingSegments;
    Object* seg = scene.createObject("RingSegment", ring);
    seg->transform().setLocalPosition(Vec3(std::sin(mid), std::cos(mid), 0) * radius);
    // Turning by -mid lays the long side of the box along the rim.
    seg->transform().setLocalRotation(eng::Quat(Vec3(0, 0, -mid)));
    const Vec3 size(band, tube * 2, tube * 2);
    seg->add<eng::BoxCollider>()->setSize(size);
    seg->add<eng::MeshFilter>(boxMesh(size, i % 2 ? pal.hazard : pal.kicker));
    seg->add<eng::MeshRenderer>(paintedMaterial(), false);
  }
  ring->add<eng::Rigidbody>()->setIsKinematic(true);
  HazardTiming timing;
  timing.move = HazardMove::Roll;
  timing.period = it.item.period;
  timing.phase = it.item.phase;
  ring->add<TimedHazard>()->timing = timing;
  TimedHazardWindow::of(level).addObstacle(*ring);
}

void placeCrusherGantry(eng::Scene& scene, Object& level, const PlacedItem& it, float width, const Palette& pal) {
  // The block is 3 m tall, so raised by an amplitude of 6 its top is at 9, 1.5 m under the beam at
  // 10.5. The posts stand 1.2 m outside the block's sides.
  const float top = std::max(4.0f, it.item.amplitude) + 4.5f, half = width / 2 + 1.2f;
  const Vec3 right = glm::normalize(glm::cross(it.up, it.forward));
  Stretch st;
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 foot = it.position + right * (side * half);
    st.column(foot + it.up * top, foot.y - 0.5f, 0.35f, pal.support);
  }
  // The beam across the top, from post to post.
  eng::MeshBuilder& b = st.visual;
  b.setColor(pal.hazard);
  const Vec3 c = it.position + it.up * (top + 0.4f);
  const Vec3 x = right * (half + 0.4f), y = it.up * 0.4f, z = it.forward * 0.5f;
  b.orientedQuad(c - x + y - z, c + x + y - z, c + x + y + z, c - x + y + z, it.up, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  b.orientedQuad(c - x - y - z, c + x - y - z, c + x + y - z, c - x + y - z, -it.forward, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  b.orientedQuad(c - x - y + z, c - x + y + z, c + x + y + z, c + x - y + z, it.forward, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  Object* gantry = scene.createObject("CrusherGantry", &level);
  gantry->add<eng::MeshFilter>(b.finish("CrusherGantry"));
  gantry->add<eng::MeshRenderer>(paintedMaterial(), true);
}

}  // namespace course
