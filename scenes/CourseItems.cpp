// Course items: one placing function per kind, chosen from a table.
#include "scenes/CourseItems.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSkin.h"
#include "level/nos.h"
#include "scenes/CourseHazards.h"

namespace course {

using eng::Object;
using eng::Quat;

// Corners 0 to 3 are the -z side and 4 to 7 the +z side in the same order, so corner i + 4 lies
// straight across from corner i. The face calls below depend on that numbering.
std::shared_ptr<eng::Mesh> boxMesh(const Vec3& size, const Vec4& color) {
  eng::MeshBuilder b;
  b.setColor(color);
  const Vec3 h = size * 0.5f;
  const Vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                     {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  auto face = [&](int a, int bb, int cc, int d, Vec3 n) { b.orientedQuad(c[a], c[bb], c[cc], c[d], n, {0, 0}, {1, 0}, {1, 1}, {0, 1}); };
  face(0, 1, 2, 3, {0, 0, -1});
  face(5, 4, 7, 6, {0, 0, 1});
  face(4, 0, 3, 7, {-1, 0, 0});
  face(1, 5, 6, 2, {1, 0, 0});
  face(3, 2, 6, 7, {0, 1, 0});
  face(4, 5, 1, 0, {0, -1, 0});
  return b.finish("CourseBox");
}

namespace {

// Makes a tagged trigger box that stands on the road: the object's origin is the centre of the
// box, half its height above the item. Anything parented to the returned object is therefore
// placed from that centre, not from the road surface.
Object* trigger(eng::Scene& scene, Object& parent, const char* name, const char* tag, const PlacedItem& it, const Vec3& size) {
  Object* o = scene.createObject(name, &parent);
  o->setTag(tag);
  o->transform().setPosition(it.position + it.up * (size.y / 2));
  o->transform().setRotation(glm::quatLookAtLH(it.forward, it.up));
  auto* box = o->add<eng::BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(true);
  return o;
}

// A striped block, hazard-coloured.
std::shared_ptr<eng::Mesh> stripedBlock(const Vec3& size, const Vec4& a, const Vec4& b, int bands) {
  // Bands run side by side along x, starting with colour a. A 3 m block in 5 bands gets 0.6 m
  // slices centred at -1.2, -0.6, 0, 0.6 and 1.2. With one band the whole block is colour a and b
  // goes unused.
  auto mesh = eng::Mesh::create();
  for (int i = 0; i < bands; ++i) {
    const float w = size.x / float(bands);
    auto band = boxMesh({w, size.y, size.z}, i % 2 ? b : a);
    mesh->append(*band, glm::translate(eng::Mat4(1.0f), Vec3(-size.x / 2 + w * (float(i) + 0.5f), 0, 0)));
  }
  mesh->name = "CourseBlock";
  // Needed after the appends, which change the mesh's data directly rather than through a
  // builder's finish.
  mesh->markChanged();
  return mesh;
}

// Adds a mesh child without a collider, so what it shows is not solid by itself. When the parent
// is the level, local is a course position, which relies on the level object having no offset or
// turn of its own. Pass isStatic as false for anything under a moving parent.
void visual(eng::Scene& scene, Object& parent, const char* name, std::shared_ptr<eng::Mesh> mesh, const Vec3& local, bool isStatic) {
  Object* o = scene.createObject(name, &parent);
  o->transform().setLocalPosition(local);
  o->add<eng::MeshFilter>(std::move(mesh));
  o->add<eng::MeshRenderer>(paintedMaterial(), isStatic);
}

// Spacing comes from rounding the counts down, then spreading them evenly: 5 by 2.5 m gives 10
// across and 4 along, 40 pyramids. The lower limits of 2 and 1 keep spikes on a very small strip.
// The mesh's origin is at the base, with the plate at 0.05 and the tips at 0.55.
std::shared_ptr<eng::Mesh> spikeMesh(float width, float length, const Palette& pal) {
  eng::MeshBuilder b;
  // A dark base plate and rows of steel pyramids.
  const int across = std::max(2, int(width / 0.5f)), along = std::max(1, int(length / 0.6f));
  b.setColor(pal.hazard);
  const float hw = width / 2, hl = length / 2;
  b.orientedQuad({-hw, 0.05f, -hl}, {hw, 0.05f, -hl}, {hw, 0.05f, hl}, {-hw, 0.05f, hl}, {0, 1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  b.setColor({0.82f, 0.84f, 0.88f, 1});
  for (int i = 0; i < across; ++i)
    for (int j = 0; j < along; ++j) {
      const float x = -hw + width * (float(i) + 0.5f) / float(across), z = -hl + length * (float(j) + 0.5f) / float(along);
      const Vec3 tip(x, 0.55f, z);
      const float s = 0.2f;
      const Vec3 c[4] = {{x - s, 0.05f, z - s}, {x + s, 0.05f, z - s}, {x + s, 0.05f, z + s}, {x - s, 0.05f, z + s}};
      for (int k = 0; k < 4; ++k) {
        // The middle of a base edge, seen from the pyramid's centre, gives the outward direction
        // that the triangle is turned to face.
        const Vec3 mid = (c[k] + c[(k + 1) % 4]) * 0.5f;
        b.orientedTriangle(c[k], c[(k + 1) % 4], tip, mid - Vec3(x, 0.05f, z), {0, 0}, {1, 0}, {0.5f, 1});
      }
    }
  return b.finish("Spikes");
}

// What every item's placing is given.
struct ItemSite {
  // The site only borrows the caller's objects for one placing call, so a placer must not store it
  // in a component or a callback.
  eng::Scene& scene;
  Object& level;
  const PlacedItem& it;
  const Palette& pal;
  const CourseHooks& hooks;

  Quat facing() const { return glm::quatLookAtLH(it.forward, it.up); }
  // Up cross forward is the right-hand side in this left-handed frame: up +y and forward +z give
  // +x. The two must not be parallel, or there is no length to normalize.
  Vec3 right() const { return glm::normalize(glm::cross(it.up, it.forward)); }
};

// The object's scale applies to the box as well as the sprite: 2.0 by 1.4 becomes 5 by 3.5 m,
// while the depth stays 0.8. Centred 1.6 m up, the trigger runs from just below the road to 3.35 m
// above it.
void placeNitro(const ItemSite& s) {
  Object* pickup = s.scene.createObject("NitroPickup", &s.level);
  pickup->transform().setPosition(s.it.position + s.it.up * 1.6f);
  pickup->transform().setRotation(s.facing());
  auto* sprite = pickup->add<eng::SpriteRenderer>();
  sprite->sprite = eng::UiSkin::get().icon(eng::Icon::ArrowUp);
  sprite->color = {1.0f, 0.55f, 0.1f, 1};
  pickup->transform().setLocalScale({2.5f, 2.5f, 1});
  auto* box = pickup->add<eng::BoxCollider>();
  // Scaled by the object: about 5 m across, so the pickup cannot be missed in its lane.
  box->setSize({2.0f, 1.4f, 0.8f});
  box->setIsTrigger(true);
  pickup->add<nos>()->Max = 80;
}

void placeSpikes(const ItemSite& s) {
  // A width or length that is zero or negative in the item means the default strip, 5 by 2.5 m.
  const float w = s.it.item.width > 0 ? s.it.item.width : 5, l = s.it.item.length > 0 ? s.it.item.length : 2.5f;
  // The strip object moves (the spikes rise and sink); the tagged trigger and the visible spikes ride on it.
  Object* strip = s.scene.createObject("SpikeStrip", &s.level);
  strip->transform().setPosition(s.it.position);
  strip->transform().setRotation(s.facing());
  auto* anim = strip->add<eng::LoopingAnimation>();
  // Down at both ends and held up from 0.6 to 1.4, so playing it backwards looks the same and the
  // loop has no jump. At the low key the tips are 0.2 m above the strip's rest height and the
  // plate is below it.
  anim->definition.keys = {{0, {0, -0.35f, 0}}, {0.6f, {0, 0, 0}}, {1.4f, {0, 0, 0}}, {2.0f, {0, -0.35f, 0}}};
  anim->definition.mode = eng::LoopMode::PingPong;
  anim->definition.animateRotation = false;
  Object* spikes = s.scene.createObject("Sspikes", strip);
  spikes->setTag("Sspikes");
  auto* box = spikes->add<eng::BoxCollider>();
  box->setSize({w, 1.0f, l});
  // Raises the 1 m box by half its height so that it starts at the strip's base and covers the
  // 0.55 m spikes.
  box->setCenter({0, 0.5f, 0});
  box->setIsTrigger(true);
  visual(s.scene, *spikes, "SpikeRow", spikeMesh(w, l, s.pal), {0, 0, 0}, false);
  // Warning posts either side, standing still.
  visual(s.scene, s.level, "SpikeWarning", stripedBlock({0.5f, 1.6f, 0.5f}, s.pal.kicker, s.pal.hazard, 1),
         s.it.position + s.it.up * 0.8f - s.it.forward * 18.0f + s.right() * (w / 2 + 0.6f), true);
}

void placeFlag(const ItemSite& s) {
  Object* flag = trigger(s.scene, s.level, "Flag", "Flag", s.it, {4, 4, 3});
  // Measured from the trigger's centre, 2 m up: a 4.2 m pole centred at 0.1 runs from the road to
  // 4.2 m.
  visual(s.scene, *flag, "FlagPole", boxMesh({0.18f, 4.2f, 0.18f}, {0.9f, 0.9f, 0.92f, 1}), {0, 0.1f, 0}, false);
  Object* cloth = s.scene.createObject("FlagCloth", flag);
  cloth->transform().setLocalPosition({0, 1.4f, 0});
  cloth->add<eng::MeshFilter>(stripedBlock({1.6f, 1.0f, 0.06f}, s.pal.kerbA, s.pal.kerbB, 2));
  cloth->add<eng::MeshRenderer>(paintedMaterial(), false);
  // Only the cloth is handed over, so the pole and the trigger keep still. The test matters
  // because calling an empty std::function throws.
  if (s.hooks.rotator) s.hooks.rotator(*cloth, "RotataionFlag", 0);
}

// An invisible gate reaching 2 m past each road edge, so a car near the edge still passes through
// it.
void placeParticle(const ItemSite& s) { trigger(s.scene, s.level, "ParticleGate", "NewParticle", s.it, {s.it.roadWidth + 4, 5, 1.5f}); }

// Serves both grip kinds; the kind picks the names, the tag and the colour, blue for DownForce and
// orange for UpForce.
void placeGripZone(const ItemSite& s) {
  const bool down = s.it.item.kind == ItemKind::DownForce;
  trigger(s.scene, s.level, down ? "DownForceZone" : "UpForceZone", down ? "DownForce" : "UpForce", s.it, {s.it.roadWidth + 4, 4, 1.5f});
  // A painted band across the road says which.
  Object* band = s.scene.createObject(down ? "DownForceBand" : "UpForceBand", &s.level);
  // The 0.02 m thick band floats from 0.02 to 0.04 m above the surface, which keeps it from
  // flickering against the road.
  band->transform().setPosition(s.it.position + s.it.up * 0.03f);
  band->transform().setRotation(s.facing());
  band->add<eng::MeshFilter>(boxMesh({s.it.roadWidth, 0.02f, 1.2f}, down ? Vec4(0.2f, 0.5f, 1.0f, 1) : Vec4(1.0f, 0.45f, 0.1f, 1)));
  band->add<eng::MeshRenderer>(paintedMaterial(), true);
}

void placeStunt(const ItemSite& s) {
  const Vec4 gate(0.7f, 0.25f, 0.95f, 1);
  // Only the position of the copy changes, so the end gate takes its heading, up direction and
  // road width from the start.
  PlacedItem endIt = s.it;
  endIt.position = s.it.endPosition;
  trigger(s.scene, s.level, "StuntStart", "start_stunt", s.it, {s.it.roadWidth + 6, 8, 1.5f});
  trigger(s.scene, s.level, "StuntEnd", "End_stunt", endIt, {s.it.roadWidth + 6, 8, 1.5f});
  for (const PlacedItem* g : std::initializer_list<const PlacedItem*>{&s.it, &endIt}) {
    const Vec3 right = glm::normalize(glm::cross(g->up, g->forward));
    for (float side : {-1.0f, 1.0f})
      visual(s.scene, s.level, "StuntPost", boxMesh({0.6f, 8, 0.6f}, gate), g->position + g->up * 4.0f + right * (side * (g->roadWidth / 2 + 1.2f)), true);
    // The bar spans 7.8 to 8.6 m and so overlaps the tops of the 8 m posts. Its extra 3 m of width
    // ends it flush with their outer faces: on a 10 m road both reach 6.5 m from the middle. Seven
    // bands give both ends the gate colour.
    Object* bar = s.scene.createObject("StuntBar", &s.level);
    bar->transform().setPosition(g->position + g->up * 8.2f);
    bar->transform().setRotation(glm::quatLookAtLH(g->forward, g->up));
    bar->add<eng::MeshFilter>(stripedBlock({g->roadWidth + 3, 0.8f, 0.6f}, gate, {1, 1, 1, 1}, 7));
    bar->add<eng::MeshRenderer>(paintedMaterial(), true);
  }
}

// Builds a mover that carries the motion and a child block that carries the shape and the
// collider. The block's offset from the mover sets what the motion turns or lifts it about, so
// each motion below picks its own size and centre. The arm, hub and gantry get no colliders; only
// the block is solid.
void placeObstacle(const ItemSite& s) {
  const CourseItem& item = s.it.item;
  const bool death = item.kind == ItemKind::DeathObstacle;
  const float w = item.width > 0 ? item.width : 3;
  const Vec4 a = death ? s.pal.obstacle : Vec4(1.0f, 0.8f, 0.1f, 1), b = s.pal.hazard;
  Object* mover = s.scene.createObject(death ? "DeathObstacle" : "Obstacle", &s.level);
  mover->transform().setPosition(s.it.position);
  mover->transform().setRotation(s.facing());
  Vec3 size{w, 2.2f, 2.2f};
  // Half the height, so the block rests on the road.
  Vec3 centre{0, 1.1f, 0};
  if (item.motion == Motion::Swing) {
    // A pendulum hung from a beam 9 m over the road.
    mover->transform().setPosition(s.it.position + s.it.up * 9.0f);
    size = {w, 2.4f, 2.0f};
    // Hanging straight down, the block's underside is 8.8 m below the pivot, 0.2 m clear of the
    // road. The 7 m arm ends 0.6 m inside the block, whose top is at 6.4 m.
    centre = {0, -7.6f, 0};
    visual(s.scene, *mover, "Arm", boxMesh({0.3f, 7.0f, 0.3f}, {0.6f, 0.6f, 0.62f, 1}), {0, -3.5f, 0}, false);
  } else if (item.motion == Motion::Crush) {
    size = {w, 3.0f, 3.0f};
    centre = {0, 1.5f, 0};
    placeCrusherGantry(s.scene, s.level, s.it, w, s.pal);
  } else if (item.motion == Motion::Spin) {
    size = {w, 1.2f, 0.8f};
    // The bar sweeps between 0.3 and 1.5 m above the road, around a hub 2.4 m tall.
    centre = {0, 0.9f, 0};
    visual(s.scene, *mover, "Hub", boxMesh({0.8f, 2.4f, 0.8f}, {0.6f, 0.6f, 0.62f, 1}), {0, 1.2f, 0}, false);
  }
  Object* block = s.scene.createObject("Block", mover);
  block->transform().setLocalPosition(centre);
  block->add<eng::MeshFilter>(stripedBlock(size, a, b, 5));
  block->add<eng::MeshRenderer>(paintedMaterial(), false);
  block->add<eng::BoxCollider>()->setSize(size);
  // A kinematic body even when it stands still: a hit then reaches the behaviours on the mover, which
  // is what the hook is given.
  mover->add<eng::Rigidbody>()->setIsKinematic(true);
  addTimedMotion(*mover, item);
  // Comes last so that the hook receives a mover with its collider, body and motion in place.
  // Plain obstacles are never passed to it.
  if (death && s.hooks.deathObstacle) s.hooks.deathObstacle(*mover);
}

void placeSpinner(const ItemSite& s) {
  Object* ring = s.scene.createObject("SpinnerRing", &s.level);
  ring->transform().setPosition(s.it.position + s.it.up * 0.2f);
  ring->transform().setRotation(s.facing());
  eng::MeshBuilder b;
  // The inner radius clears each road edge by 2.5 m and the outer one is 12% larger: a 10 m road
  // gives 7.5 and 8.4 m.
  const float r = s.it.roadWidth / 2 + 2.5f;
  for (int i = 0; i < 16; ++i) {
    const float a0 = 6.2831853f * float(i) / 16, a1 = 6.2831853f * float(i + 1) / 16;
    const Vec3 p0(std::sin(a0) * r, std::cos(a0) * r, 0), p1(std::sin(a1) * r, std::cos(a1) * r, 0);
    const Vec3 q0 = p0 * 1.12f, q1 = p1 * 1.12f;
    b.setColor(i % 2 ? s.pal.pipeA : s.pal.pipeB);
    // The same four corners are drawn twice with opposite normals, so the flat ring shows from in
    // front and from behind.
    b.orientedQuad(p0, p1, q1, q0, {0, 0, -1}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    b.orientedQuad(p0, p1, q1, q0, {0, 0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  }
  ring->add<eng::MeshFilter>(b.finish("SpinnerRing"));
  ring->add<eng::MeshRenderer>(paintedMaterial(), false);
  // The item's amplitude serves as the turning speed here; zero means the default of 1.5, and a
  // negative value is passed on as it is.
  if (s.hooks.rotator) s.hooks.rotator(*ring, "RoatateOuter", s.it.item.amplitude != 0 ? s.it.item.amplitude : 1.5f);
}

// One entry per item kind: what a file's item becomes in the world.
struct ItemPlacer {
  ItemKind kind;
  void (*place)(const ItemSite&);
};
// To add a kind, write a placer and give it an entry here. Kinds may share a placer, which then
// checks the kind itself. Entries are plain function pointers, so a lambda in the table cannot
// capture anything.
const ItemPlacer kPlacers[] = {
    {ItemKind::Nitro, placeNitro},       {ItemKind::Spikes, placeSpikes},      {ItemKind::Flag, placeFlag},
    {ItemKind::Particle, placeParticle}, {ItemKind::DownForce, placeGripZone}, {ItemKind::UpForce, placeGripZone},
    {ItemKind::Stunt, placeStunt},       {ItemKind::Obstacle, placeObstacle},  {ItemKind::DeathObstacle, placeObstacle},
    {ItemKind::Spinner, placeSpinner},
    {ItemKind::Ring, [](const ItemSite& s) { placeRing(s.scene, s.level, s.it, s.pal); }},
};

}  // namespace

// Uses the first entry that matches. A kind without an entry, such as the scenery that
// CourseProps.cpp handles, places nothing and reports nothing.
void placeItem(eng::Scene& scene, Object& level, const PlacedItem& it, const Palette& pal, const CourseHooks& hooks) {
  for (const ItemPlacer& p : kPlacers)
    if (p.kind == it.item.kind) return p.place({scene, level, it, pal, hooks});
}

}  // namespace course
