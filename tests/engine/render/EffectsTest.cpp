// Particles and skid marks: what the simulation keeps, what the meshes hold, and what reaches the screen.
#include <gtest/gtest.h>

#include "engine/render/Backdrop.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkidMarks.h"
#include "tests/engine/render/OffscreenEngine.h"

using namespace eng;

namespace {
// Runs particle systems, skid marks and a backdrop in a scene with one camera on a black
// background. Most tests feed an effect directly and then measure its mesh through bounds,
// triangle counts and facing(), so they need no GL context. Only the glow test reads pixels, and
// it skips itself when the base fixture could not make a window.
struct Effects : test::OffscreenEngine {
  Scene* scene = nullptr;
  void SetUp() override {
    // Creates the window; without this call it stays null and the drawing test would skip every
    // time.
    OffscreenEngine::SetUp();
    scene = &engine.loadEmptyScene("Effects");
    scene->finishBuild();
    Object* c = scene->createObject("Camera");
    c->setTag("MainCamera");
    c->add<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;
    c->get<Camera>()->backgroundColor = {0, 0, 0, 1};
    scene->system<RenderWorld>().settings.fog = false;
  }
  /// The triangles of a mesh that face a camera at eye.
  static int facing(const Mesh& m, Vec3 eye) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
      // The winding decides the front: a = (0,0,0), b = (0,0,1), c = (1,0,0) gives the normal
      // (0,1,0), which an eye at (0,10,0) sees. A triangle seen exactly edge-on gives 0 and is not
      // counted.
      if (glm::dot(glm::cross(b - a, c - a), eye - a) > 0) ++n;
    }
    return n;
  }
};
}  // namespace

TEST_F(Effects, ParticlesAgeOutAndTheirQuadsFaceTheCamera) {
  ParticleSystem* p = ParticleSystem::create(*scene, "P", false);
  // Equal lifeMin and lifeMax give every particle of the burst the same life, so the counts below
  // are exact.
  p->emit({.position = {0, 0, 5}, .count = 3, .lifeMin = 1, .lifeMax = 1});
  p->emit({.position = {1, 0, 5}, .count = 2, .lifeMin = 0.2f, .lifeMax = 0.2f});
  // After 0.1 s both bursts live: 3 + 2 particles with two triangles each make the 10 expected
  // below.
  p->simulate(0.1f, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  EXPECT_EQ(p->aliveCount(), 5);
  ASSERT_EQ(p->mesh()->triangleCount(), 10u);
  EXPECT_EQ(facing(*p->mesh(), {0, 0, 0}), 10) << "every quad shows its front to the camera";
  p->simulate(0.15f, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  EXPECT_EQ(p->aliveCount(), 3) << "the short-lived ones are gone after 0.25 s";
  p->simulate(1, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  EXPECT_EQ(p->aliveCount(), 0);
  EXPECT_EQ(p->mesh()->triangleCount(), 0u);
}

TEST_F(Effects, ParticlesFallRiseAndStopAsTold) {
  struct Case {
    const char* what;
    float gravity, drag;
    Vec3 velocity;
    // The range allowed for the height after one second, starting from y = 0. Gravity 10 gives a
    // fall of about 10 / 2 = 5, gravity -2 a rise of about 1, and a drag of 2 cuts 3 m to roughly
    // 1.3 m.
    float lowY, highY;
  };
  // One second in small steps.
  const Case cases[] = {{"falls under gravity", 10, 0, Vec3(0), -5.5f, -4.5f},
                        {"rises with negative gravity", -2, 0, Vec3(0), 0.9f, 1.1f},
                        {"drag slows it well short of 3 m", 0, 2, {0, 3, 0}, 0.8f, 2.0f}};
  for (const Case& c : cases) {
    ParticleSystem* p = ParticleSystem::create(*scene, c.what, false);
    p->emit({.velocity = c.velocity, .count = 1, .lifeMin = 5, .lifeMax = 5, .sizeStart = 0.01f, .sizeEnd = 0.01f, .gravity = c.gravity, .drag = c.drag});
    for (int i = 0; i < 100; ++i) p->simulate(0.01f, {0, 0, -10}, {0, 0, 1}, {0, 1, 0});
    // With a single particle the centre of the bounds is its position; its 5 s life outlasts the
    // simulated second, so there is still a quad to measure.
    const Bounds b = p->mesh()->bounds();
    EXPECT_GT(b.center().y, c.lowY) << c.what;
    EXPECT_LT(b.center().y, c.highY) << c.what;
  }
}

TEST_F(Effects, ABusyEmitterKeepsItsNewestParticles) {
  ParticleSystem* p = ParticleSystem::create(*scene, "P", true);
  p->maxParticles = 10;
  p->emit({.position = {0, 0, 0}, .count = 10, .lifeMin = 9, .lifeMax = 9});
  // 10 + 4 exceeds the limit of 10, so four particles of the first burst have to make way.
  p->emit({.position = {0, 50, 0}, .count = 4, .lifeMin = 9, .lifeMax = 9});
  p->simulate(0.01f, {0, 0, -10}, {0, 0, 1}, {0, 1, 0});
  EXPECT_EQ(p->aliveCount(), 10);
  EXPECT_GT(p->mesh()->bounds().max.y, 49) << "the last burst is kept";
}

TEST_F(Effects, StreaksLieAlongTheirMotion) {
  ParticleSystem* p = ParticleSystem::create(*scene, "P", true);
  p->emit({.position = {0, 0, 10}, .velocity = {4, 0, 0}, .count = 1, .lifeMin = 9, .lifeMax = 9, .sizeStart = 0.1f, .sizeEnd = 0.1f, .stretch = 0.5f});
  // The step is kept tiny so that the particle hardly moves. The motion runs across the view, so
  // the streak shows its full length: 0.5 * 4 + 0.1 = 2.1.
  p->simulate(0.001f, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  const Bounds b = p->mesh()->bounds();
  EXPECT_NEAR((b.extents() * 2.0f).x, 2.1f, 0.05f) << "as long as 0.5 s of its 4 m/s, plus its width";
  EXPECT_NEAR((b.extents() * 2.0f).y, 0.1f, 0.02f);
  EXPECT_EQ(facing(*p->mesh(), {0, 0, 0}), 2);
}

TEST_F(Effects, GlowingParticlesReachTheScreen) {
  GL_OR_SKIP();
  ParticleSystem* p = ParticleSystem::create(*scene, "P", true);
  // Equal start and end values keep size and colour independent of age. At depth 6 the quad covers
  // the middle of the view but stays clear of the corners.
  p->emit({.position = {0, 0, 6}, .count = 1, .lifeMin = 9, .lifeMax = 9, .sizeStart = 3, .sizeEnd = 3,
           .colorStart = {1, 0.5f, 0.1f, 1}, .colorEnd = {1, 0.5f, 0.1f, 1}});
  engine.step(0.016f);
  const CapturedImage img = draw();
  const Vec4 c = pixel(img, img.width / 2, img.height / 2);
  EXPECT_GT(c.r, 0.6f) << "an orange glow in the middle";
  EXPECT_LT(c.b, 0.3f);
  const Vec4 corner = pixel(img, 2, 2);
  EXPECT_LT(corner.r, 0.05f) << "and black round it";
}

TEST_F(Effects, SkidMarksJoinAWheelsPointsAndFaceUp) {
  SkidMarks* s = SkidMarks::create(*scene, "Marks", 100);
  int last = -1;
  // Passing -1 starts a new mark; each returned index is handed to the next call, which joins its
  // point to that one.
  for (int i = 0; i < 5; ++i) last = s->add({0, 0, float(i) * 0.5f}, {0, 1, 0}, 1, last);
  EXPECT_EQ(s->segmentCount(), 5);
  const Mesh& m = *s->mesh();
  // Ends the test on a bad mesh, because facing() looks up every index in positions.
  ASSERT_TRUE(m.valid());
  EXPECT_EQ(facing(m, {0, 10, 0}), 8) << "four joined pieces, two triangles each; the first point alone shows nothing";
  EXPECT_NEAR(m.bounds().min.y, s->lift, 1e-4f) << "lifted off the ground";
  EXPECT_NEAR(m.bounds().extents().x * 2, s->width, 1e-3f);
  // Five points 0.5 apart span 4 * 0.5 = 2 units.
  EXPECT_NEAR(m.bounds().extents().z * 2, 2.0f, 1e-3f);
}

TEST_F(Effects, SkidMarksSkipTinyStepsAndBreakAtJumps) {
  SkidMarks* s = SkidMarks::create(*scene, "Marks", 100);
  int last = s->add({0, 0, 0}, {0, 1, 0}, 1, -1);
  EXPECT_EQ(s->add({0, 0, 0.01f}, {0, 1, 0}, 1, last), last) << "too close: the mark goes on from the old point";
  EXPECT_EQ(s->segmentCount(), 1);
  const int far = s->add({0, 0, 30}, {0, 1, 0}, 1, last);
  // The far point takes a segment of its own although it has no triangles yet.
  EXPECT_EQ(s->segmentCount(), 2);
  EXPECT_EQ(facing(*s->mesh(), {0, 10, 15}), 0) << "a jump starts a new mark instead of a 30 m smear";
  // Joined to the point at z = 30, this makes the first visible piece: two triangles.
  s->add({0, 0, 30.5f}, {0, 1, 0}, 1, far);
  EXPECT_EQ(facing(*s->mesh(), {0, 10, 0}), 2);
}

TEST_F(Effects, SkidMarksReuseTheOldestPiecesWhenFull) {
  SkidMarks* s = SkidMarks::create(*scene, "Marks", 8);
  int last = -1;
  // One-unit steps are short enough to join, so the 30 points form one unbroken mark from z = 0 to
  // 29.
  for (int i = 0; i < 30; ++i) last = s->add({0, 0, float(i)}, {0, 1, 0}, 1, last);
  EXPECT_EQ(s->segmentCount(), 8);
  ASSERT_TRUE(s->mesh()->valid());
  // Four vertices for each of the eight segments; the mesh does not grow past the capacity.
  EXPECT_EQ(s->mesh()->vertexCount(), 32u);
  // The points at z = 22 to 29 remain, and the oldest piece reaches back to 21, where its
  // overwritten predecessor lay.
  EXPECT_GT(s->mesh()->bounds().min.z, 20) << "only the newest eight pieces are left";
  // 8 * 2 = 16: the oldest piece keeps both its triangles even though the point it was joined to
  // is gone.
  EXPECT_EQ(facing(*s->mesh(), {0, 10, 15}), 16);
  s->clear();
  EXPECT_EQ(s->segmentCount(), 0);
  EXPECT_EQ(s->mesh()->triangleCount(), 0u);
}

TEST_F(Effects, ABackdropStaysUnderTheCameraAtItsOwnHeight) {
  Object* hills = scene->createObject("Hills");
  hills->add<Backdrop>();
  hills->transform().setPosition({0, -60, 0});
  scene->findAny("Camera")->transform().setPosition({120, 5, -340});
  engine.step(0.02f);
  // x and z come from the camera, while y stays at the backdrop's own -60 instead of the camera's
  // 5.
  EXPECT_NEAR(glm::length(hills->transform().position() - Vec3(120, -60, -340)), 0, 1e-3f);
}
