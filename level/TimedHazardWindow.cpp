#include "level/TimedHazardWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "level/TimedHazard.h"

namespace {
// Every entry is looked at once a round: at 100 m/s a car covers 20 m of it, well inside the reaches.
constexpr int kRoundSteps = 10;
// A hazard comes nearer inside a reach and goes only past it by this much more, so that one at the
// edge does not come and go.
constexpr float kHysteresis = 50;
}  // namespace

TimedHazardWindow& TimedHazardWindow::of(eng::Object& level) {
  if (auto* w = level.get<TimedHazardWindow>()) return *w;
  return *level.add<TimedHazardWindow>();
}

void TimedHazardWindow::dumpFields(eng::JsonWriter& j) const {
  j.field("collisionReach", double(collisionReach));
  j.field("margin", double(margin));
  j.field("near", double(count(State::Near)));
  j.field("unmet", double(count(State::Unmet)));
  j.field("asleep", double(count(State::Asleep)));
}

void TimedHazardWindow::add(Entry e) {
  e.at = e.object->transform().position();
  entries_.push_back(std::move(e));
}

void TimedHazardWindow::addObstacle(eng::Object& obstacle) {
  Entry e;
  e.object = &obstacle;
  e.hazard = obstacle.get<TimedHazard>();
  add(std::move(e));
}

void TimedHazardWindow::addTurningCollider(eng::Collider& collider) {
  Entry e;
  e.object = &collider.object();
  e.turning = &collider;
  add(std::move(e));
}

std::size_t TimedHazardWindow::count(State s) const {
  return std::size_t(std::count_if(entries_.begin(), entries_.end(), [s](const Entry& e) { return e.state == s; }));
}

// What is near is judged from the vehicles' physics poses (not their blended transforms), so that the
// same steps move the same hazards in and out at any frame rate; and from the camera, which sees as far
// as its far plane.
void TimedHazardWindow::gatherFocus() {
  focus_.clear();
  viewReach_ = defaultView;
  if (auto* world = scene().findSystem<eng::PhysicsWorld>())
    for (eng::Rigidbody* b : world->bodies())
      if (!b->isKinematic() && b->object().compareTag("Player")) focus_.push_back(b->position());
  if (eng::Camera* cam = eng::Camera::main(scene())) {
    focus_.push_back(cam->transform().position());
    viewReach_ = std::max(viewReach_, cam->farClipPlane);
  }
  viewReach_ += margin;
}

float TimedHazardWindow::nearestFocus(const eng::Vec3& p) const {
  float best = INFINITY;
  for (const eng::Vec3& f : focus_) best = std::min(best, glm::distance(f, p));
  return best;
}

// The body goes out after its colliders and comes back before them, so that none of them is ever placed
// as a static collider on its own.
void TimedHazardWindow::setCollision(Entry& e, bool on) {
  if (e.turning) {
    e.turning->setEnabled(on);
    return;
  }
  if (!e.gathered) {
    e.gathered = true;
    e.body = e.object->get<eng::Rigidbody>();
    e.colliders = e.object->getAllInChildren<eng::Collider>(true);
  }
  if (on && e.body) e.body->setEnabled(true);
  for (eng::Collider* c : e.colliders) c->setEnabled(on);
  if (!on && e.body) e.body->setEnabled(false);
}

void TimedHazardWindow::moveTo(Entry& e, State to) {
  if (to == e.state) return;
  if (e.state == State::Asleep) {
    if (e.hazard) e.hazard->catchUp();
    e.object->setActive(true);
  }
  if (to == State::Near) setCollision(e, true);
  else if (e.state == State::Near) setCollision(e, false);
  if (to == State::Asleep) e.object->setActive(false);
  e.state = to;
}

void TimedHazardWindow::fixedUpdate() {
  if (entries_.empty()) return;
  if (roundStep_ == 0) gatherFocus();
  // A slice of the entries each step, so that a long course costs the same every step.
  const std::size_t slice = (entries_.size() + kRoundSteps - 1) / kRoundSteps;
  for (std::size_t k = 0; k < slice && next_ < entries_.size(); ++k, ++next_) {
    Entry& e = entries_[next_];
    // A hazard is let go only once its clock runs; and with nothing to judge from (a bare course in a
    // tool) everything stays.
    if (focus_.empty() || (e.hazard && !e.hazard->started())) continue;
    const float d = nearestFocus(e.at);
    const float slack = kHysteresis;
    State to = e.state;
    if (d <= collisionReach) to = State::Near;
    else if (e.state == State::Near && d > collisionReach + slack) to = State::Unmet;
    else if (e.state == State::Asleep && d <= viewReach_) to = State::Unmet;
    if (to == State::Unmet && !e.turning && d > viewReach_ + slack) to = State::Asleep;
    moveTo(e, to);
  }
  if (++roundStep_ >= kRoundSteps) {
    roundStep_ = 0;
    next_ = 0;
  }
}
