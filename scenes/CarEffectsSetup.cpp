/*
 * Gives each vehicle that has a CarController an effects driver, and the driving panel one speed
 * readout that knows the same controllers. The two particle systems and the skid marks are made
 * once and handed to every driver, so their limits are budgets for all the cars together, not for
 * each one. Empty entries and vehicles without a CarController are passed over and never reach the
 * readout.
 */
#include "scenes/CarEffectsSetup.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/cars/CarController.h"
#include "packages/cars/CarEffects.h"
#include "packages/cars/CarSpeedReadout.h"
#include "scenes/UiKit.h"
#include "scenes/VehicleBody.h"
#include "scenes/VehicleModels.h"

void addCarEffects(eng::Scene& scene, const std::vector<eng::Object*>& vehicles, eng::Object& rcPanel) {
  // Made after the cars, so the particles move on after the cars have emitted each frame.
  eng::ParticleSystem* smoke = eng::ParticleSystem::create(scene, "SmokeParticles", false);
  eng::ParticleSystem* glow = eng::ParticleSystem::create(scene, "GlowParticles", true);
  smoke->maxParticles = 400;
  glow->maxParticles = 500;
  eng::SkidMarks* skids = eng::SkidMarks::create(scene, "SkidMarks", 800);

  auto* readout = rcPanel.add<cars::CarSpeedReadout>();
  for (std::size_t k = 0; k < vehicles.size(); ++k) {
    if (!vehicles[k]) continue;
    auto* controller = vehicles[k]->get<cars::CarController>();
    if (!controller) continue;
    auto* fx = vehicles[k]->add<cars::CarEffects>();
    fx->car = controller;
    fx->smoke = smoke;
    fx->glow = glow;
    fx->skids = skids;
    // k pairs a vehicle with its definition, so the list must keep the order of vehicleDefs(). An
    // entry beyond the table still gets its effects, only with no exhausts assigned here.
    if (k < vehicleDefs().size()) fx->exhausts = vehicleExhausts(vehicleDefs()[k]);
    readout->cars.push_back(controller);
  }
  // Bottom middle, between the steering and the pedals.
  eng::Image* back = ui::panel(&rcPanel, "SpeedReadout", {{0.5f, 0}, {0, 58}, {210, 84}}, {0.07f, 0.09f, 0.16f, 0.88f});
  readout->text = ui::label(&back->object(), "SpeedValue", "0", {{0, 0.5f}, {70, 2}, {130, 76}}, 50, ui::color::White);
  ui::label(&back->object(), "SpeedUnit", "KM/H", {{1, 0.5f}, {-48, -8}, {80, 40}}, 22, ui::color::Yellow);
}
