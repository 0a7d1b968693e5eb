// Ghost runs.
#include "replay/ReplayGhost.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "replay/ReplayRecorder.h"

namespace {
// A point counts as passed only this close to the line's point, so a crossing elsewhere on a winding
// course does not.
constexpr float kCheckpointReach = 30;
}  // namespace

bool ReplayGhost::enabled() const { return engine().store().getInt(kOffKey) == 0; }

void ReplayGhost::ToggleGhosts() {
  engine().store().setInt(kOffKey, enabled() ? 1 : 0);
  if (!enabled() && puppet_.root()) puppet_.root()->setActive(false);
  showSwitch();
}

void ReplayGhost::showSwitch() {
  for (eng::Text* caption : switchCaptions) caption->text = enabled() ? "GHOSTS ON" : "GHOSTS OFF";
}

void ReplayGhost::begin() {
  started_ = true;
  if (!enabled()) return;
  const Replay* run = recorder ? recorder->run() : nullptr;
  if (!run) return;
  auto best = run->header.vehicleKind == ReplayVehicleKind::Bike ? bestBike : bestCar;
  if (!best || best->frameCount() < 2 || best->header.vehicleIndex >= vehicles.size() || !vehicles[best->header.vehicleIndex]) return;
  eng::Object* vehicle = vehicles[best->header.vehicleIndex];
  ghost_ = std::move(best);
  puppet_.build(scene(), *vehicle, *ghost_, "Ghost");
  dressAsGhost();

  // Checkpoints every so many metres of the ghost's line, each with the time the ghost was there.
  float along = 0;
  std::vector<eng::Vec3> line(ghost_->frameCount());
  for (std::size_t f = 0; f < line.size(); ++f) line[f] = puppet_.focusPoseAt(*ghost_, f).position;
  for (std::size_t f = 1; f + 1 < line.size(); ++f) {
    along += glm::length(line[f] - line[f - 1]);
    if (along < kCheckpointSpacing) continue;
    const eng::Vec3 d = line[f + 1] - line[f - 1];
    if (glm::length(d) < 1e-3f) continue;
    along = 0;
    checkpoints_.push_back({line[f], glm::normalize(d), float(f) * ghost_->stepSeconds});
  }
}

void ReplayGhost::dressAsGhost() {
  const auto body = eng::Material::create("Transparent", kGhostTint);
  const auto halo = eng::Material::create("Particles/Additive", kHaloTint);
  // Paint baked into a mesh's vertex colours would tint the blue, so the ghost's meshes keep only a
  // pale trace of their light and dark parts (windows, tyres), and a mesh shared by parts is copied once.
  std::unordered_map<const eng::Mesh*, std::shared_ptr<eng::Mesh>> pale;
  auto paleCopy = [&](const std::shared_ptr<eng::Mesh>& mesh) {
    auto& copy = pale[mesh.get()];
    if (copy) return copy;
    copy = eng::Mesh::create();
    copy->append(*mesh);
    for (eng::Vec4& c : copy->colors) {
      const float light = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
      c = eng::Vec4(eng::Vec3(0.65f + 0.35f * light), 1);
    }
    copy->markChanged();
    return copy;
  };
  for (eng::MeshRenderer* r : puppet_.root()->getAllInChildren<eng::MeshRenderer>(true)) {
    r->setMaterial(body);
    auto* filter = r->object().get<eng::MeshFilter>();
    if (!filter || !filter->mesh()) continue;
    if (!filter->mesh()->colors.empty()) filter->setMesh(paleCopy(filter->mesh()));
    eng::Object* shell = scene().createObject("GhostHalo", &r->object());
    shell->transform().setLocalScale(eng::Vec3(kHaloScale));
    shell->attach(filter->clone());
    auto glow = r->clone();
    static_cast<eng::MeshRenderer&>(*glow).setMaterial(halo);
    shell->attach(std::move(glow));
  }
}

void ReplayGhost::showGap(bool shown) {
  if (eng::Object* o = gapShown ? gapShown : gapLabel ? &gapLabel->object() : nullptr) o->setActive(shown);
}

void ReplayGhost::checkGap(float seconds) {
  if (next_ >= checkpoints_.size() || !recorder->focus()) return;
  const Checkpoint& c = checkpoints_[next_];
  const eng::Vec3 p = recorder->focus()->transform().position();
  const float d = glm::dot(p - c.at, c.along);
  const bool near = glm::length(p - c.at) < kCheckpointReach;
  // The moment of passing lies between the last step and this one, where the distance to the point's
  // plane crossed zero.
  if (near && lastSeconds_ >= 0 && lastDistance_ < 0 && d >= 0) {
    const float t = lastSeconds_ + (seconds - lastSeconds_) * (-lastDistance_) / (d - lastDistance_);
    lastGap_ = t - c.ghostSeconds;
    ++gapsShown_;
    ++next_;
    // Shown to the hundredth, and a gap that rounds to nothing reads +0.00 rather than -0.00.
    float shown = std::round(lastGap_ * 100) / 100;
    if (shown == 0) shown = 0;
    char b[32];
    std::snprintf(b, sizeof b, "%+.2f s", double(shown));
    eng::logInfo(std::string("ghost gap ") + b);
    if (gapLabel) {
      gapLabel->text = b;
      gapLabel->color = lastGap_ <= 0 ? eng::Vec4(0.25f, 0.80f, 0.35f, 1) : eng::Vec4(0.92f, 0.26f, 0.24f, 1);
    }
    showGap(true);
    gapLeft_ = kGapShownSeconds;
  }
  lastSeconds_ = seconds;
  lastDistance_ = near ? d : 0;
}

void ReplayGhost::lateUpdate() {
  if (gapLeft_ > 0 && (gapLeft_ -= engine().time().unscaledDeltaTime()) <= 0) showGap(false);
  if (!recorder) return;
  if (!started_ && recorder->recording()) begin();
  if (!ghost_) return;
  if (!recorder->recording()) {
    // The run is over: the ghost goes too.
    if (puppet_.root()) puppet_.root()->setActive(false);
    ghost_.reset();
    return;
  }
  const float seconds = recorder->timeOfPresentPose();
  puppet_.apply(*ghost_, seconds);
  // Past its own finish the ghost has nowhere left to go.
  puppet_.root()->setActive(seconds <= ghost_->duration() && enabled());
  checkGap(seconds);
}

void ReplayGhost::bind(eng::Bindings& b) { b.op("ToggleGhosts", &ReplayGhost::ToggleGhosts); }
