// Level events in the gameplay scene.
#include "scenes/LevelEvents.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "gameplay/FailReason.h"
#include "gameplay/MAPlayUI.h"
#include "level/ActiveLevelStuntPoint.h"
#include "level/DeathModeScript.h"
#include "level/FpsReadoutKey.h"
#include "level/GCFailScript.h"
#include "level/LGParkingbarScrip.h"
#include "level/FallCatcher.h"
#include "level/OffCourseWatch.h"
#include "level/Pplayer.h"
#include "level/RoatateOuter.h"
#include "level/RotataionFlag.h"
#include "level/RoutineOnPlayerEntry.h"
#include "level/SmoothFollow1.h"
#include "level/TubeRotation.h"
#include "level/TubeRotation1.h"
#include "level/fpsDisplay.h"
#include "level/player_Car.h"
#include "level/rotataion.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/LevelEventsParts.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Object;

void addRotator(Object& prop, std::string_view kind, float speed) {
  if (kind == "RoatateOuter") prop.add<RoatateOuter>()->speed = speed;
  else if (kind == "RotataionFlag") prop.add<RotataionFlag>();
  else if (kind == "rotataion") prop.add<rotataion>();
  else if (kind == "TubeRotation") prop.add<TubeRotation>()->Tube = &prop;
  else if (kind == "TubeRotation1") prop.add<TubeRotation1>()->Tube = &prop;
  else eng::logWarning("level events: no rotator named \"" + std::string(kind) + "\" for " + prop.name());
}

// Collision events reach the object of the collider that was touched and the object of its rigid body.
// A moving obstacle carries its body, so it hears every hit; a still one has no body and hears nothing
// from a collider on a child, so the drain goes where those colliders are.
void addDeathObstacle(Object& obstacle) {
  std::vector<Object*> listeners;
  if (obstacle.get<eng::Rigidbody>() || obstacle.get<eng::Collider>()) listeners.push_back(&obstacle);
  for (eng::Collider* c : obstacle.getAllInChildren<eng::Collider>(true)) {
    Object* at = &c->object();
    const eng::Rigidbody* body = c->attachedRigidbody();
    if (at == &obstacle || (body && &body->object() == &obstacle)) continue;
    if (std::find(listeners.begin(), listeners.end(), at) == listeners.end()) listeners.push_back(at);
  }
  for (Object* o : listeners) o->add<DeathModeScript>();
}

struct FailRefs {
  Object* FailPanel;
  Object* FailText;
  Object* rcpanel;
  Object* drivecam;
  Object* bikecam;
  Object* addloading;
};

void wire(GCFailScript& zone, const FailRefs& r) {
  zone.FailPanel = r.FailPanel;
  zone.FailText = r.FailText;
  zone.rcpanel = r.rcpanel;
  zone.drivecam = r.drivecam;
  zone.bikecam = r.bikecam;
  zone.addloading = r.addloading;
}

/// The frame-time readout, hidden until the T key shows it; drawn at a third of its size under the
/// settings button, where the driving screen has room.
Object* buildFpsReadout(eng::Scene& scene) {
  Object* o = scene.createObject("fpsDisplay");
  auto* place = o->add<GuiPlacement>();
  place->offset = {0.03f, 0.235f};
  place->scale = 0.33f;
  o->add<fpsDisplay>();
  o->add<GuiPlacement>()->opener = place;
  o->setActive(false);
  return o;
}
}  // namespace

struct LevelEvents::Shared {
  /// Set by build(); until then the kill zones wait for their references.
  std::optional<FailRefs> fail;
  std::vector<GCFailScript*> waiting;
};

LevelEvents::LevelEvents() : shared_(std::make_shared<Shared>()) {}
LevelEvents::~LevelEvents() = default;

CourseHooks LevelEvents::hooks() {
  CourseHooks h;
  h.killZone = [shared = shared_](Object& zone) {
    auto* z = zone.add<GCFailScript>();
    if (shared->fail) wire(*z, *shared->fail);
    else shared->waiting.push_back(z);
  };
  h.deathObstacle = addDeathObstacle;
  h.rotator = addRotator;
  return h;
}

void LevelEvents::build(eng::Scene& scene, MAPlayUI& controller, const GamePlayWorld& world) {
  Object* canvas = controller.RcPanel ? controller.RcPanel->parent() : nullptr;
  const LevelEventsUi ui = canvas ? buildLevelEventsUi(*canvas) : LevelEventsUi{};
  const FailRefs fail{controller.FailPanel, ui.FailText, controller.RcPanel, world.drivecam, scene.findAny("bikecam"),
                      controller.addloading};
  shared_->fail = fail;
  if (auto* reason = controller.FailPanel ? controller.FailPanel->get<FailReason>() : nullptr)
    reason->hitText = ui.FailText ? ui.FailText->get<eng::Text>() : nullptr;
  for (GCFailScript* zone : shared_->waiting) wire(*zone, fail);
  shared_->waiting.clear();

  // The finish. Its entry starts the score card's routine, which the zone itself never starts.
  const FinishProps finish = buildFinishProps(scene, *world.Endpoint);
  auto* parking = finish.zone->add<LGParkingbarScrip>();
  parking->ParkingBar = ui.ParkingBar;
  parking->CompletePanel = ui.CompletePanel;
  parking->rcpanel = controller.RcPanel;
  parking->PointsPanel = ui.PointsPanel;
  parking->addloading = controller.addloading;
  parking->PBar = ui.PBar;
  parking->TimeSlider = ui.TimeSlider;
  parking->BonusSlider = ui.BonusSlider;
  parking->StuntsSlider = ui.StuntsSlider;
  parking->anim = finish.anim;
  parking->drivecam = world.drivecam;
  parking->bikecam = fail.bikecam;
  parking->finalCam = finish.finalCam;
  parking->shashka = finish.shashka;
  parking->BBonusText = ui.BBonusText;
  parking->SStuntsText = ui.SStuntsText;
  parking->TTimeText = ui.TTimeText;
  parking->cashEarned = ui.cashEarned;
  parking->winsound = finish.winsound;
  auto* score = finish.zone->add<RoutineOnPlayerEntry>();
  score->target = parking;
  score->routine = "Ddelay";

  // The hold camera of the stunt zones waits, off, beside the follow camera.
  world.drivecam->add<SmoothFollow1>()->setEnabled(false);

  // A run that leaves the course without meeting a kill zone fails the same way.
  Object* offCourse = scene.createObject("OffCourse");
  auto* offCourseZone = offCourse->add<GCFailScript>();
  wire(*offCourseZone, fail);

  std::vector<player_Car*> cars;
  for (std::size_t k = 0; k < controller.CarModle.size(); ++k) {
    Object* vehicle = controller.CarModle[k];
    if (!vehicle) continue;
    auto* watch = vehicle->add<OffCourseWatch>();
    watch->failZone = offCourseZone;
    watch->boundery = world.boundery;
    watch->Endpoint = world.Endpoint;
    watch->quietWhile = {ui.FailText, controller.FailPanel, finish.finalCam, controller.PausePanel};
    auto* catcher = vehicle->add<FallCatcher>();
    catcher->FailPanel = controller.FailPanel;
    catcher->boundery = world.boundery;
    if (int(k) == kBikeVehicle) {
      // The bike meets the spikes with its frame, the object that carries its body; its own panel
      // follows RcPanel, so hiding that hides the bike's controls too.
      if (auto* body = vehicle->getInChildren<eng::Rigidbody>(true)) {
        auto* spikes = body->object().add<Pplayer>();
        spikes->FailPanel = controller.FailPanel;
        spikes->FailText = ui.FailText;
        spikes->rcpanel = controller.RcPanel;
        spikes->blastobj = buildBlast(scene, body->object());
      }
      continue;
    }

    const VehicleDef& d = vehicleDefs()[k];
    auto* spikes = vehicle->add<Pplayer>();
    spikes->FailPanel = controller.FailPanel;
    spikes->FailText = ui.FailText;
    spikes->rcpanel = controller.RcPanel;
    spikes->blastobj = buildBlast(scene, *vehicle);

    const float roof = d.wheelRadius + d.bodyHeight + d.cabinHeight;
    auto* stunts = vehicle->add<player_Car>();
    stunts->Player_Car_Camera = world.drivecam;
    stunts->NewShashka = buildSparkles(scene, *vehicle, "NewShashka", {0.3f, 1.0f, 0.5f, 1}, roof);
    stunts->Particle = buildSparkles(scene, *vehicle, "Particle", {1.0f, 0.85f, 0.2f, 1}, roof);
    stunts->PointsAdded = ui.PointsAdded;
    cars.push_back(stunts);
  }

  Object* self = &controller.object();
  auto* viewpoint = self->add<ActiveLevelStuntPoint>();
  for (const auto* list : {&controller.levels, &controller.levels2, &controller.levels3})
    viewpoint->levels.insert(viewpoint->levels.end(), list->begin(), list->end());
  viewpoint->cars = std::move(cars);
  self->add<FpsReadoutKey>()->readout = buildFpsReadout(scene);
}
