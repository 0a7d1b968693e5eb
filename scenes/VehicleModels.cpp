// Vehicle table and the model builder: a shaped body mesh and four wheels per car (the bike has its own).
#include "scenes/VehicleModels.h"

#include <string>
#include <utility>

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

// Shared between the table and wheels(): changing it recolours the tyres of every car built by
// Model as well as the rows that name it.
constexpr Vec4 kBlack{0.08f, 0.08f, 0.09f, 1};

/// The showroom's order and each model's kind stay here: the store and the saves know the vehicles by
/// them. Sizes and colours come from the vehicles file.
std::array<VehicleDef, kVehicleCount> showroom() {
  const std::pair<const char*, VK> models[kVehicleCount] = {
      {"ROOKIE", VK::Hatchback},
      {"METRO", VK::Sedan},
      {"CAB", VK::Taxi},
      {"TRAIL", VK::Jeep},
      {"COURIER", VK::Van},
      {"RANCH", VK::Pickup},
      {"PATROL", VK::Police},
      {"COMET GT", VK::Sports},
      {"BRUTE", VK::Muscle},
      {"DUNE", VK::Buggy},
      {"HAULER", VK::Truck},
      {"BULLDOG", VK::Monster},
      {"STREAK", VK::Bike},
      {"APEX", VK::Formula},
      {"COACH", VK::Bus},
      {"VIPER", VK::Sports},
      {"PHANTOM", VK::Sedan},
      {"RALLY", VK::Hatchback},
      {"MEDIC", VK::Van},
      {"BLAZE", VK::Truck},
      {"STRETCH", VK::Sedan},
      {"BREEZE", VK::Sports},
      {"HOOK", VK::Pickup},
      {"SAFARI", VK::Jeep},
      {"DRIFT", VK::Sports},
      {"HYPER", VK::Formula},
      {"TITAN", VK::Monster},
  };
  std::array<VehicleDef, kVehicleCount> defs{};
  for (std::size_t i = 0; i < defs.size(); ++i) {
    defs[i].model = models[i].first;
    defs[i].kind = models[i].second;
  }
  return defs;
}

/// Makes a vehicle's body mesh the first time the vehicle is active: the showroom shows one of the
/// vehicles at a time, so a load makes the one or two a player looks at, not all of them.
class BodyOnFirstShow : public eng::Component {
 public:
  explicit BodyOnFirstShow(const VehicleDef& d) : def_(d) {}
  std::string_view typeName() const override { return "BodyOnFirstShow"; }

 protected:
  void awake() override {
    // Needs the MeshFilter on the same object. A filter that already has a mesh is left alone, so
    // the costly build is not repeated.
    if (auto* filter = object().get<eng::MeshFilter>(); filter && !filter->mesh()) filter->setMesh(makeVehicleBody(def_));
  }

 private:
  // Held by reference, so the definition must outlive the component; the static table guarantees
  // that, a local copy would not.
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
    const float z = d.length / 2 - axleSetBack(d);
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

std::array<VehicleDef, kVehicleCount>& vehicleTable() {
  static std::array<VehicleDef, kVehicleCount> defs = showroom();
  return defs;
}

const std::array<VehicleDef, kVehicleCount>& vehicleDefs() { return vehicleTable(); }

std::vector<eng::Object*> buildVehicles(eng::Scene& scene, const eng::Vec3& spawn) {
  // Read at every run's start, so an edited vehicles file counts from the next run on.
  loadShippedVehicleData(scene.engine().app().dataPath());
  std::vector<eng::Object*> list;
  for (int k = 0; k < kVehicleCount; ++k) {
    const VehicleDef& d = vehicleDefs()[std::size_t(k)];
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
