// Vehicle table and the model builder: a few boxes, wedges and wheels per vehicle, shaped by its kind.
#include "scenes/VehicleModels.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/BlobShadow.h"
#include "scenes/BikeModel.h"
#include "scenes/Shapes.h"

namespace {
using eng::Vec3;
using eng::Vec4;
using shape::Kind;
using VK = VehicleKind;

constexpr Vec4 kGlass{0.12f, 0.16f, 0.22f, 1};
constexpr Vec4 kHeadlight{1.0f, 0.96f, 0.8f, 1};
constexpr Vec4 kTaillight{0.85f, 0.05f, 0.05f, 1};
constexpr Vec4 kChrome{0.75f, 0.77f, 0.8f, 1};
constexpr Vec4 kBlack{0.08f, 0.08f, 0.09f, 1};

Vec4 rgb(float r, float g, float b) { return {r, g, b, 1}; }

const std::array<VehicleDef, kVehicleCount> kVehicles{{
    {"ROOKIE", VK::Hatchback, rgb(0.85f, 0.12f, 0.12f), kBlack, 3.7f, 1.7f, 0.62f, 0.6f, 0.55f, 0.12f},
    {"METRO", VK::Sedan, rgb(0.15f, 0.35f, 0.8f), kChrome},
    {"CAB", VK::Taxi, rgb(0.98f, 0.78f, 0.1f), kBlack},
    {"TRAIL", VK::Jeep, rgb(0.2f, 0.45f, 0.2f), kBlack, 4.0f, 1.9f, 0.8f, 0.7f, 0.55f, 0.15f, 0.45f, 0.32f},
    {"COURIER", VK::Van, rgb(0.95f, 0.95f, 0.95f), rgb(0.1f, 0.4f, 0.9f), 4.8f, 1.9f, 0.9f, 0.9f, 0.92f, 0.0f},
    {"RANCH", VK::Pickup, rgb(0.95f, 0.45f, 0.1f), kChrome, 5.0f, 1.95f, 0.75f, 0.6f, 0.3f, -0.12f, 0.4f, 0.3f},
    {"PATROL", VK::Police, rgb(0.95f, 0.95f, 0.97f), kBlack},
    {"COMET GT", VK::Sports, rgb(0.95f, 0.85f, 0.15f), kBlack, 4.3f, 1.9f, 0.5f, 0.42f, 0.42f, 0.1f, 0.34f, 0.28f, true},
    {"BRUTE", VK::Muscle, rgb(0.45f, 0.15f, 0.7f), rgb(1, 1, 1), 4.7f, 1.95f, 0.62f, 0.48f, 0.4f, 0.12f, 0.36f, 0.3f, false, true},
    {"DUNE", VK::Buggy, rgb(0.1f, 0.75f, 0.85f), kBlack, 3.4f, 1.8f, 0.35f, 0.8f, 0.5f, 0.05f, 0.42f, 0.34f},
    {"HAULER", VK::Truck, rgb(0.2f, 0.3f, 0.55f), rgb(0.9f, 0.9f, 0.9f), 6.8f, 2.3f, 1.0f, 0.8f, 0.25f, -0.37f, 0.5f, 0.36f},
    {"BULLDOG", VK::Monster, rgb(0.1f, 0.6f, 0.15f), kBlack, 4.2f, 2.1f, 0.7f, 0.55f, 0.45f, 0.1f, 0.85f, 0.6f},
    {"STREAK", VK::Bike, rgb(0.85f, 0.1f, 0.15f), kBlack, 2.1f, 0.5f, 0.4f, 0.0f, 0.0f, 0.0f, 0.33f, 0.14f},
    {"APEX", VK::Formula, rgb(0.9f, 0.1f, 0.1f), rgb(1, 1, 1), 4.8f, 1.9f, 0.4f, 0.3f, 0.2f, 0.05f, 0.34f, 0.4f, true},
    {"COACH", VK::Bus, rgb(0.95f, 0.6f, 0.1f), kGlass, 9.0f, 2.5f, 1.2f, 1.0f, 0.95f, 0.0f, 0.5f, 0.34f},
    {"VIPER", VK::Sports, rgb(0.25f, 0.85f, 0.2f), kBlack, 4.4f, 1.95f, 0.48f, 0.4f, 0.38f, 0.14f, 0.35f, 0.3f, true, true},
    {"PHANTOM", VK::Sedan, rgb(0.08f, 0.08f, 0.1f), kChrome, 4.9f, 1.9f, 0.62f, 0.52f, 0.5f, 0.1f},
    {"RALLY", VK::Hatchback, rgb(0.1f, 0.3f, 0.85f), rgb(1.0f, 0.85f, 0.1f), 3.9f, 1.8f, 0.6f, 0.58f, 0.55f, 0.1f, 0.38f, 0.28f, true, true},
    {"MEDIC", VK::Van, rgb(0.97f, 0.97f, 0.97f), rgb(0.9f, 0.1f, 0.1f), 5.2f, 2.0f, 1.0f, 1.0f, 0.92f, 0.0f, 0.4f, 0.28f, false, true},
    {"BLAZE", VK::Truck, rgb(0.8f, 0.08f, 0.08f), kChrome, 7.2f, 2.4f, 1.0f, 0.8f, 0.25f, -0.37f, 0.52f, 0.38f},
    {"STRETCH", VK::Sedan, rgb(0.95f, 0.95f, 0.95f), kBlack, 6.4f, 1.9f, 0.6f, 0.5f, 0.65f, 0.05f},
    {"BREEZE", VK::Sports, rgb(0.95f, 0.4f, 0.6f), kBlack, 4.0f, 1.8f, 0.5f, 0.3f, 0.3f, 0.05f, 0.34f, 0.26f},
    {"HOOK", VK::Pickup, rgb(0.85f, 0.75f, 0.2f), kBlack, 5.4f, 2.0f, 0.8f, 0.65f, 0.3f, -0.1f, 0.44f, 0.32f, false, true},
    {"SAFARI", VK::Jeep, rgb(0.78f, 0.66f, 0.45f), rgb(0.3f, 0.22f, 0.1f), 4.3f, 2.0f, 0.85f, 0.75f, 0.5f, 0.1f, 0.5f, 0.34f},
    {"DRIFT", VK::Sports, rgb(0.1f, 0.85f, 0.9f), rgb(0.95f, 0.2f, 0.6f), 4.4f, 1.9f, 0.5f, 0.42f, 0.42f, 0.1f, 0.35f, 0.3f, true, true},
    {"HYPER", VK::Formula, rgb(1.0f, 0.5f, 0.05f), kBlack, 5.0f, 2.0f, 0.45f, 0.32f, 0.22f, 0.05f, 0.36f, 0.42f, true},
    {"TITAN", VK::Monster, rgb(0.15f, 0.15f, 0.2f), rgb(1.0f, 0.8f, 0.1f), 4.8f, 2.4f, 0.8f, 0.6f, 0.45f, 0.1f, 1.0f, 0.7f, false, true},
}};

struct Model {
  eng::Scene& scene;
  eng::Object* root;
  const VehicleDef& d;

  void piece(const char* name, Kind kind, Vec3 center, Vec3 size, Vec4 color, Vec3 euler = Vec3(0.0f)) const {
    // Paint and glass shine; trim and tyres stay matte.
    const float shine = color == d.body ? 0.75f : color == kGlass ? 0.9f : 0.3f;
    shape::add(scene, root, name, {kind, center, size, euler, color, false, shine});
  }
  float bodyBottom() const { return d.wheelRadius * (d.kind == VK::Monster ? 1.5f : 0.75f); }
  float bodyTop() const { return bodyBottom() + d.bodyHeight; }

  void wheels() const {
    const float r = d.wheelRadius, x = d.width / 2 - d.wheelWidth / 2 + 0.06f;
    const float z = d.length / 2 - r * (d.kind == VK::Bus || d.kind == VK::Truck ? 2.0f : 1.45f);
    const Vec3 size{d.wheelWidth, 2 * r, 2 * r};
    piece("WheelFL", Kind::Wheel, {-x, r, z}, size, kBlack);
    piece("WheelFR", Kind::Wheel, {x, r, z}, size, kBlack);
    piece("WheelRL", Kind::Wheel, {-x, r, -z}, size, kBlack);
    piece("WheelRR", Kind::Wheel, {x, r, -z}, size, kBlack);
  }
  void lights() const {
    const float y = bodyBottom() + d.bodyHeight * 0.6f, x = d.width / 2 - 0.28f, zf = d.length / 2 + 0.01f;
    piece("HeadlightL", Kind::Box, {-x, y, zf}, {0.34f, 0.14f, 0.05f}, kHeadlight);
    piece("HeadlightR", Kind::Box, {x, y, zf}, {0.34f, 0.14f, 0.05f}, kHeadlight);
    piece("TaillightL", Kind::Box, {-x, y, -zf}, {0.3f, 0.12f, 0.05f}, kTaillight);
    piece("TaillightR", Kind::Box, {x, y, -zf}, {0.3f, 0.12f, 0.05f}, kTaillight);
  }
  void body() const {
    const float h = d.bodyHeight;
    // A single-seater's body is a narrow tub between wheels that stand out in the open.
    const float w = d.kind == VK::Formula ? d.width * 0.45f : d.width;
    piece("Body", Kind::Box, {0, bodyBottom() + h / 2, 0}, {w, h, d.length}, d.body);
    piece("Bumper", Kind::Box, {0, bodyBottom() + 0.12f, d.length / 2 + 0.04f}, {d.width * 0.96f, 0.22f, 0.1f}, d.trim);
  }
  void cabin() const {
    const float len = d.length * d.cabinShare, z = -d.length * d.cabinBack;
    const float y = bodyTop() + d.cabinHeight / 2;
    piece("Cabin", Kind::Box, {0, y, z}, {d.width * 0.86f, d.cabinHeight, len}, kGlass);
    piece("Roof", Kind::Box, {0, bodyTop() + d.cabinHeight + 0.03f, z}, {d.width * 0.88f, 0.07f, len * 0.92f}, d.body);
  }
  void extras() const {
    const float top = bodyTop() + d.cabinHeight + 0.07f;
    if (d.stripe) piece("Stripe", Kind::Box, {0, bodyTop() + 0.005f, d.length * 0.25f}, {0.42f, 0.02f, d.length * 0.45f}, d.trim);
    if (d.spoiler) {
      piece("SpoilerWing", Kind::Box, {0, bodyTop() + 0.32f, -d.length / 2 + 0.2f}, {d.width * 0.9f, 0.06f, 0.36f}, d.trim);
      piece("SpoilerPost", Kind::Box, {0, bodyTop() + 0.15f, -d.length / 2 + 0.22f}, {0.5f, 0.3f, 0.08f}, d.trim);
    }
    switch (d.kind) {
      case VK::Taxi: piece("RoofSign", Kind::Box, {0, top + 0.1f, -d.length * d.cabinBack}, {0.7f, 0.2f, 0.28f}, kBlack); break;
      case VK::Police:
        piece("LightRed", Kind::Box, {-0.25f, top + 0.07f, -d.length * d.cabinBack}, {0.45f, 0.14f, 0.25f}, rgb(0.95f, 0.1f, 0.1f));
        piece("LightBlue", Kind::Box, {0.25f, top + 0.07f, -d.length * d.cabinBack}, {0.45f, 0.14f, 0.25f}, rgb(0.1f, 0.3f, 1.0f));
        piece("DoorPanel", Kind::Box, {0, bodyBottom() + d.bodyHeight / 2, 0}, {d.width + 0.02f, d.bodyHeight * 0.5f, 1.6f}, kBlack);
        break;
      case VK::Pickup:
      case VK::Truck: {
        const float bedLen = d.length * (d.kind == VK::Truck ? 0.68f : 0.42f);
        const float bedZ = -d.length / 2 + bedLen / 2 + 0.05f;
        if (d.kind == VK::Truck) {
          piece("Cargo", Kind::Box, {0, bodyTop() + 0.85f, bedZ}, {d.width, 1.7f, bedLen}, d.trim);
        } else {
          piece("BedWallL", Kind::Box, {-d.width / 2 + 0.05f, bodyTop() + 0.2f, bedZ}, {0.1f, 0.4f, bedLen}, d.body);
          piece("BedWallR", Kind::Box, {d.width / 2 - 0.05f, bodyTop() + 0.2f, bedZ}, {0.1f, 0.4f, bedLen}, d.body);
          piece("RollBar", Kind::Box, {0, bodyTop() + 0.35f, bedZ + bedLen / 2 - 0.1f}, {d.width * 0.9f, 0.08f, 0.08f}, d.trim);
        }
        break;
      }
      case VK::Jeep:
        piece("SpareWheel", Kind::Wheel, {0, bodyBottom() + d.bodyHeight * 0.6f, -d.length / 2 - 0.14f},
              {0.24f, 2 * d.wheelRadius * 0.9f, 2 * d.wheelRadius * 0.9f}, kBlack, {0, 90, 0});
        piece("RoofRack", Kind::Box, {0, top + 0.06f, -d.length * d.cabinBack}, {d.width * 0.8f, 0.05f, d.length * 0.4f}, d.trim);
        break;
      case VK::Van:
      case VK::Bus:
        piece("WindowStrip", Kind::Box, {0, bodyTop() + d.cabinHeight * 0.55f, 0}, {d.width + 0.02f, d.cabinHeight * 0.4f, d.length * 0.8f},
              kGlass);
        if (d.stripe) piece("SideBand", Kind::Box, {0, bodyBottom() + d.bodyHeight * 0.5f, 0}, {d.width + 0.03f, 0.18f, d.length * 0.9f}, d.trim);
        break;
      case VK::Formula:
        piece("FrontWing", Kind::Box, {0, 0.18f, d.length / 2 + 0.15f}, {d.width * 1.05f, 0.05f, 0.45f}, d.trim);
        piece("RearWing", Kind::Box, {0, 1.0f, -d.length / 2 + 0.1f}, {d.width * 0.9f, 0.08f, 0.4f}, d.trim);
        piece("Intake", Kind::Wedge, {0, bodyTop() + 0.25f, -d.length * 0.2f}, {0.5f, 0.5f, 1.2f}, d.body, {0, 180, 0});
        piece("Sidepods", Kind::Box, {0, bodyBottom() + 0.2f, -d.length * 0.08f}, {d.width * 0.7f, 0.34f, d.length * 0.35f}, d.body);
        piece("Helmet", Kind::Sphere, {0, bodyTop() + 0.18f, d.length * 0.02f}, {0.36f, 0.36f, 0.36f}, d.trim);
        break;
      case VK::Buggy:
        piece("CageFront", Kind::Box, {0, bodyTop() + 0.4f, d.length * 0.05f}, {d.width * 0.85f, 0.08f, 0.08f}, d.body);
        piece("CageBack", Kind::Box, {0, bodyTop() + 0.4f, -d.length * 0.3f}, {d.width * 0.85f, 0.08f, 0.08f}, d.body);
        piece("CageTop", Kind::Box, {0, bodyTop() + 0.8f, -d.length * 0.12f}, {d.width * 0.8f, 0.06f, d.length * 0.4f}, d.body);
        piece("Engine", Kind::Box, {0, bodyTop() + 0.15f, -d.length * 0.42f}, {0.8f, 0.35f, 0.6f}, kChrome);
        break;
      case VK::Monster:
        piece("Axles", Kind::Box, {0, d.wheelRadius, 0}, {d.width * 0.9f, 0.14f, d.length * 0.7f}, kChrome);
        break;
      default: break;
    }
  }
};

}  // namespace

const std::array<VehicleDef, kVehicleCount>& vehicleDefs() { return kVehicles; }

std::vector<eng::Object*> buildVehicles(eng::Scene& scene, const eng::Vec3& spawn) {
  std::vector<eng::Object*> list;
  for (int k = 0; k < kVehicleCount; ++k) {
    const VehicleDef& d = kVehicles[std::size_t(k)];
    eng::Object* entry = scene.createObject("CarModle[" + std::to_string(k) + "]");
    entry->setTag("Player");
    entry->transform().setPosition(spawn);
    if (d.kind == VK::Bike) {
      buildBikeModel(scene, entry, d);
    } else {
      const Model m{scene, entry, d};
      m.body();
      if (d.kind != VK::Buggy && d.kind != VK::Formula) m.cabin();
      m.wheels();
      m.lights();
      m.extras();
    }
    eng::Object* shadow = scene.createObject("Shadow", entry);
    shadow->transform().setLocalPosition({0, 0.02f, 0});
    shadow->add<eng::BlobShadow>()->size = {d.width * 1.35f, d.length * 1.15f};
    entry->setActive(false);
    list.push_back(entry);
  }
  return list;
}
