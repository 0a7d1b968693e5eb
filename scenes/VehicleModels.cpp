// Vehicle table and the model builder: a shaped body mesh and four wheels per car (the bike has its own).
#include "scenes/VehicleModels.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/VehicleBody.h"
#include "scenes/VehicleData.h"
#include "scenes/BikeModel.h"
#include "scenes/Shapes.h"

namespace {
using eng::Vec3;
using eng::Vec4;
using shape::Kind;
using VK = VehicleKind;

constexpr Vec4 kGlass{0.12f, 0.16f, 0.22f, 1};
constexpr Vec4 kHeadlight{1.0f, 0.96f, 0.8f, 1};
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

/// Makes a vehicle's body mesh the first time the vehicle is active: the showroom shows one of the
/// vehicles at a time, so a load makes the one or two a player looks at, not all of them.
class BodyOnFirstShow : public eng::Component {
 public:
  explicit BodyOnFirstShow(const VehicleDef& d) : def_(d) {}
  std::string_view typeName() const override { return "BodyOnFirstShow"; }

 protected:
  void awake() override {
    if (auto* filter = object().get<eng::MeshFilter>(); filter && !filter->mesh()) filter->setMesh(makeVehicleBody(def_));
  }

 private:
  const VehicleDef& def_;
};

struct Model {
  eng::Scene& scene;
  eng::Object* root;
  const VehicleDef& d;

  void piece(const char* name, Kind kind, Vec3 center, Vec3 size, Vec4 color, Vec3 euler = Vec3(0.0f)) const {
    shape::add(scene, root, name, {kind, center, size, euler, color, false, 0.3f});
  }
  void wheels() const {
    const float r = d.wheelRadius, x = d.width / 2 - d.wheelWidth / 2 + 0.06f;
    const float z = d.length / 2 - r * (d.kind == VK::Bus || d.kind == VK::Truck ? 2.0f : 1.45f);
    const Vec3 size{d.wheelWidth, 2 * r, 2 * r};
    piece("WheelFL", Kind::Wheel, {-x, r, z}, size, kBlack);
    piece("WheelFR", Kind::Wheel, {x, r, z}, size, kBlack);
    piece("WheelRL", Kind::Wheel, {-x, r, -z}, size, kBlack);
    piece("WheelRR", Kind::Wheel, {x, r, -z}, size, kBlack);
  }
  void body() const {
    // The whole body is one vertex-coloured mesh: one draw however many parts it shows.
    static const std::shared_ptr<eng::Material> paint = [] {
      auto m = eng::Material::create("Standard", {1, 1, 1, 1});
      m->setSmoothness(0.7f);
      return m;
    }();
    eng::Object* o = scene.createObject("Body", root);
    o->add<eng::MeshFilter>();
    o->add<eng::MeshRenderer>(paint, false);
    o->add<BodyOnFirstShow>(d);
  }
};

}  // namespace

const std::array<VehicleDef, kVehicleCount>& vehicleDefs() { return kVehicles; }

std::vector<eng::Object*> buildVehicles(eng::Scene& scene, const eng::Vec3& spawn) {
  // Read at every run's start, so an edited vehicles file counts from the next run on.
  loadShippedVehicleData(scene.engine().app().dataPath());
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
      m.wheels();
    }
    eng::Object* shadow = scene.createObject("Shadow", entry);
    shadow->transform().setLocalPosition({0, 0.02f, 0});
    shadow->add<eng::BlobShadow>()->size = {d.width * 1.35f, d.length * 1.15f};
    entry->setActive(false);
    list.push_back(entry);
  }
  return list;
}
