// Bike model. Each wheel visual is the first child of its collider mount (the bike moves it there every
// physics step); its own mesh is the brake disc, which the bike paints as its state cue.
#include "scenes/BikeModel.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "scenes/Shapes.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Object;
using eng::Vec3;
using eng::Vec4;
using shape::Kind;

constexpr Vec4 kBlack{0.08f, 0.08f, 0.09f, 1};
constexpr Vec4 kTyre{0.12f, 0.12f, 0.13f, 1};
constexpr Vec4 kChrome{0.78f, 0.8f, 0.84f, 1};
constexpr Vec4 kDark{0.2f, 0.21f, 0.24f, 1};
constexpr Vec4 kHeadlight{1.0f, 0.96f, 0.8f, 1};
constexpr Vec4 kTaillight{0.9f, 0.05f, 0.05f, 1};
constexpr Vec4 kJacket{0.12f, 0.2f, 0.55f, 1};
constexpr Vec4 kTrousers{0.15f, 0.15f, 0.18f, 1};
constexpr Vec4 kHelmet{0.95f, 0.85f, 0.15f, 1};
constexpr Vec4 kVisor{0.1f, 0.12f, 0.16f, 1};
constexpr Vec4 kSkin{0.85f, 0.65f, 0.5f, 1};

Object* node(eng::Scene& s, Object* parent, const char* name, Vec3 at, Vec3 euler = Vec3(0.0f)) {
  Object* o = s.createObject(name, parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalEulerAngles(euler);
  return o;
}

void piece(eng::Scene& s, Object* parent, const std::string& name, Kind kind, Vec3 centre, Vec3 size, Vec4 colour,
           Vec3 euler = Vec3(0.0f), float shine = 0.3f) {
  shape::add(s, parent, name, {kind, centre, size, euler, colour, false, shine});
}

// A spoked wheel: the visual object is the brake disc; tyre and spokes ride on it.
Object* wheel(eng::Scene& s, Object* mount, const char* name, float width) {
  const float r = bike_model::kWheelRadius;
  Object* visual = s.createObject(name, mount);
  // Its own mesh: a disc across the hub (a cylinder turned onto the x axis).
  shape::add(s, visual, "Disc", {Kind::Cylinder, {0.05f, 0, 0}, {0.3f, 0.015f, 0.3f}, {0, 0, 90}, {0.3f, 0.3f, 0.32f, 1}, false, 0.8f});
  piece(s, visual, "Tyre", Kind::Wheel, {0, 0, 0}, {width, 2 * r, 2 * r}, kTyre);
  piece(s, visual, "Hub", Kind::Cylinder, {0, 0, 0}, {0.09f, width + 0.04f, 0.09f}, kChrome, {0, 0, 90}, 0.8f);
  for (int i = 0; i < 6; ++i) {
    const float a = float(i) * 30.0f;
    piece(s, visual, "Spoke" + std::to_string(i), Kind::Box, {0, 0, 0}, {0.02f, 2 * r * 0.66f, 0.025f}, kChrome, {a, 0, 0}, 0.8f);
  }
  return visual;
}

void limb(eng::Scene& s, Object* bone, const std::string& name, float length, float thick, Vec4 colour) {
  piece(s, bone, name, Kind::Cylinder, {0, -length / 2, 0}, {thick, length, thick}, colour);
}
}  // namespace

Object* buildRiderBones(eng::Scene& s, Object* parent, const char* name) {
  Object* rider = s.createObject(name, parent);
  Object* root = node(s, rider, "root", {0, 0, 0});
  Object* hips = node(s, root, "Hips", {0, 0.08f, 0});
  piece(s, hips, "Pelvis", Kind::Box, {0, 0.04f, 0}, {0.32f, 0.16f, 0.22f}, kTrousers);
  Object* spine = node(s, hips, "Spine", {0, 0.12f, 0}, {32, 0, 0});
  Object* chest = node(s, spine, "Chest", {0, 0.02f, 0});
  piece(s, chest, "Torso", Kind::Box, {0, 0.2f, 0}, {0.34f, 0.4f, 0.22f}, kJacket, {}, 0.5f);
  piece(s, chest, "Shoulders", Kind::Cylinder, {0, 0.36f, 0}, {0.12f, 0.44f, 0.12f}, kJacket, {0, 0, 90}, 0.5f);
  piece(s, chest, "Stripe", Kind::Box, {0, 0.2f, -0.111f}, {0.07f, 0.36f, 0.01f}, kHelmet);
  Object* neck = node(s, chest, "Neck", {0, 0.42f, 0.02f}, {-26, 0, 0});
  piece(s, neck, "NeckPiece", Kind::Cylinder, {0, 0.03f, 0}, {0.09f, 0.07f, 0.09f}, kSkin);
  Object* head = node(s, neck, "Head", {0, 0.07f, 0});
  piece(s, head, "Helmet", Kind::Sphere, {0, 0.12f, 0.01f}, {0.27f, 0.28f, 0.3f}, kHelmet, {}, 0.85f);
  piece(s, head, "Visor", Kind::Box, {0, 0.12f, 0.13f}, {0.2f, 0.09f, 0.06f}, kVisor, {}, 0.9f);
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;
    const std::string p = side == 0 ? "l" : "r";
    Object* shoulder = node(s, chest, (p + "Shoulder").c_str(), {x * 0.2f, 0.36f, 0});
    Object* arm = node(s, shoulder, (p + "Arm").c_str(), {x * 0.03f, 0, 0}, {-60, 0, x * 10});
    limb(s, arm, p + "Sleeve", 0.3f, 0.1f, kJacket);
    Object* forearm = node(s, arm, (p + "Forearm").c_str(), {0, -0.3f, 0}, {-30, 0, 0});
    limb(s, forearm, p + "Cuff", 0.28f, 0.085f, kJacket);
    Object* hand = node(s, forearm, (p + "Hand").c_str(), {0, -0.28f, 0});
    piece(s, hand, p + "Glove", Kind::Box, {0, -0.04f, 0}, {0.08f, 0.1f, 0.07f}, kBlack);
    Object* thigh = node(s, hips, (p + "UpperLeg").c_str(), {x * 0.11f, 0, 0.02f}, {-78, 0, x * 6});
    limb(s, thigh, p + "Thigh", 0.44f, 0.14f, kTrousers);
    Object* shin = node(s, thigh, (p + "Leg").c_str(), {0, -0.44f, 0}, {98, 0, 0});
    limb(s, shin, p + "Shin", 0.42f, 0.11f, kTrousers);
    piece(s, shin, p + "Boot", Kind::Box, {0, -0.44f, 0.05f}, {0.11f, 0.08f, 0.22f}, kBlack);
  }
  return rider;
}

Object* buildBikeModel(eng::Scene& s, Object* entry, const VehicleDef& d) {
  using namespace bike_model;
  // The bike's own code finds its model by this name.
  Object* bike = s.createObject("rigid_bike", entry);
  bike->setTag("Player");
  bike->transform().setLocalPosition({0, kRideHeight, 0});
  // The bike's frame of reference sits high, near the tank, so that the centre of mass the rider's weight
  // moves up under braking stands well above the ground; everything visible hangs below it.
  Object* chassis = node(s, bike, "Chassis", {0, -kChassisDrop, 0});

  Object* front = node(s, chassis, "coll_front_wheel", kFrontMount);
  wheel(s, front, "meshFrontWheel", 0.12f);
  Object* rear = node(s, chassis, "coll_rear_wheel", kRearMount);
  wheel(s, rear, "meshRearWheel", 0.16f);

  // Swing arm: pivots behind the engine and reaches back to the rear hub.
  Object* arm = node(s, chassis, "rearPendulumn", {0, 0.2f, -0.17f}, {-14, 0, 0});
  piece(s, arm, "ArmL", Kind::Box, {-0.1f, 0, -0.29f}, {0.04f, 0.06f, 0.6f}, kDark);
  piece(s, arm, "ArmR", Kind::Box, {0.1f, 0, -0.29f}, {0.04f, 0.06f, 0.6f}, kDark);
  piece(s, arm, "Shock", Kind::Cylinder, {0, 0.14f, -0.12f}, {0.05f, 0.3f, 0.05f}, kHelmet, {-35, 0, 0});

  // Fork head: turns with the steering about the front mount; the lower tubes slide with the wheel.
  Object* head = node(s, chassis, "steeringWheel", kFrontMount);
  piece(s, head, "ForkL", Kind::Cylinder, {-0.09f, 0.36f, 0}, {0.05f, 0.36f, 0.05f}, kChrome, {}, 0.8f);
  piece(s, head, "ForkR", Kind::Cylinder, {0.09f, 0.36f, 0}, {0.05f, 0.36f, 0.05f}, kChrome, {}, 0.8f);
  piece(s, head, "Crown", Kind::Box, {0, 0.55f, 0}, {0.24f, 0.05f, 0.08f}, kDark);
  piece(s, head, "Handlebar", Kind::Cylinder, {0, 0.62f, -0.06f}, {0.04f, 0.68f, 0.04f}, kBlack, {0, 0, 90});
  piece(s, head, "Headlight", Kind::Sphere, {0, 0.46f, 0.12f}, {0.17f, 0.17f, 0.12f}, kHeadlight, {}, 0.9f);
  piece(s, head, "Mudguard", Kind::Box, {0, 0.02f, 0.02f}, {0.14f, 0.03f, 0.42f}, d.body, {-10, 0, 0}, 0.75f);
  node(s, head, "IK_leftHandTarget", {-0.3f, 0.62f, -0.06f}, {0, 0, 0});
  node(s, head, "IK_rightHandTarget", {0.3f, 0.62f, -0.06f}, {0, 0, 0});
  Object* lower = node(s, head, "suspensionFront_down", {0, -0.21f, 0});
  piece(s, lower, "SliderL", Kind::Cylinder, {-0.09f, 0.3f, 0}, {0.065f, 0.3f, 0.065f}, kDark);
  piece(s, lower, "SliderR", Kind::Cylinder, {0.09f, 0.3f, 0}, {0.065f, 0.3f, 0.065f}, kDark);

  // Frame, engine, tank, seat, tail and exhaust.
  piece(s, chassis, "Frame", Kind::Box, {0, 0.42f, 0.22f}, {0.12f, 0.1f, 0.95f}, kChrome, {-22, 0, 0}, 0.8f);
  piece(s, chassis, "Engine", Kind::Box, {0, 0.2f, 0.12f}, {0.3f, 0.3f, 0.42f}, kDark, {}, 0.6f);
  piece(s, chassis, "Cylinders", Kind::Box, {0, 0.4f, 0.28f}, {0.26f, 0.2f, 0.16f}, kChrome, {-20, 0, 0}, 0.8f);
  piece(s, chassis, "Tank", Kind::Box, {0, 0.63f, 0.26f}, {0.36f, 0.22f, 0.5f}, d.body, {-8, 0, 0}, 0.8f);
  piece(s, chassis, "TankTop", Kind::Sphere, {0, 0.72f, 0.28f}, {0.32f, 0.14f, 0.44f}, d.body, {}, 0.8f);
  piece(s, chassis, "Fairing", Kind::Wedge, {0, 0.66f, 0.58f}, {0.42f, 0.34f, 0.3f}, d.body, {}, 0.8f);
  piece(s, chassis, "Windscreen", Kind::Box, {0, 0.86f, 0.62f}, {0.3f, 0.16f, 0.02f}, {0.3f, 0.4f, 0.5f, 1}, {-30, 0, 0}, 0.9f);
  piece(s, chassis, "Seat", Kind::Box, {0, 0.6f, -0.22f}, {0.3f, 0.1f, 0.5f}, kBlack);
  piece(s, chassis, "Tail", Kind::Wedge, {0, 0.64f, -0.6f}, {0.28f, 0.2f, 0.36f}, d.body, {0, 180, 0}, 0.8f);
  piece(s, chassis, "Taillight", Kind::Box, {0, 0.62f, -0.79f}, {0.14f, 0.06f, 0.03f}, kTaillight);
  piece(s, chassis, "SidePanel", Kind::Box, {0, 0.45f, -0.28f}, {0.26f, 0.2f, 0.4f}, d.body, {}, 0.8f);
  piece(s, chassis, "Exhaust", Kind::Cylinder, {0.17f, 0.22f, -0.4f}, {0.09f, 0.62f, 0.09f}, kChrome, {78, 0, 0}, 0.85f);
  piece(s, chassis, "Footpegs", Kind::Cylinder, {0, 0.14f, -0.12f}, {0.03f, 0.5f, 0.03f}, kBlack, {0, 0, 90});

  // The centre-of-mass marker, the camera's target and the head's default look target.
  node(s, bike, "CoM", {0, -0.9f, 0});
  node(s, chassis, "cameraTarget", {0, 0.75f, 0});
  node(s, chassis, "camPoint", {0, 0.9f, 8});
  node(s, bike, "fakeCharPhysJoint", {0, 0, 0});
  // Straight under the bike rather than in the chassis: one level less for every bone the IK walks.
  buildRiderBones(s, bike, "biker")->transform().setLocalPosition({0, 0.58f - kChassisDrop, -0.3f});
  return bike;
}
