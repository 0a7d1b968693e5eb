// Wheel physics on top of ray casts. The body's velocity is predicted to the end of the step (gravity and
// the step's forces included), the wheels' impulses are solved against that prediction, and their sum is
// handed to Bullet, which then adds the same gravity and forces while it steps.
#include "engine/physics/VehicleSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

namespace {
// Below this speed slips are measured against it, so that a car at rest grips fully instead of creeping.
constexpr float kSlipSpeedFloor = 0.1f;
constexpr int kSuspensionIterations = 4;  // warm-started, so a few sweeps a step converge over steps
constexpr int kMaxFrictionSubsteps = 8;
// Fraction of a bump-stop overrun removed per step.
constexpr float kBumpStopRecovery = 0.2f;

glm::mat3 toGlm(const btMatrix3x3& m) {
  glm::mat3 g;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) g[col][row] = m[row][col];
  return g;
}

float towardZero(float value, float amount) {
  if (value > 0) return std::max(0.0f, value - amount);
  return std::min(0.0f, value + amount);
}

float slipForward(float vForward, float rimSpeed) {
  return (vForward - rimSpeed) / std::max({std::abs(vForward), std::abs(rimSpeed), kSlipSpeedFloor});
}

float slipSideways(float vForward, float vSide) { return vSide / std::max(std::abs(vForward), kSlipSpeedFloor); }

float spinInertia(const WheelCollider& w) { return std::max(0.5f * w.mass * w.radius * w.radius, 1e-3f); }

// The tyre force of a sub-step is the curve's force at the slip the sub-step ends with (implicit), so a
// wheel that a motor or brake has just jolted does not jump onto the far side of the curve. With x the slip
// speed before the tyre acts, d the speed the slip is measured against and reach = (inverse mass of the
// slip) × load × stiffness × h, the slip speed a it ends with solves a + reach · curve(a / d) = |x|. The
// root on the rising side is preferred; only when the peak cannot hold the slip does the tyre slide.
float settledSlipSpeed(float x, float d, float reach, const WheelFrictionCurve& curve) {
  const float target = std::abs(x);
  if (target <= 0 || reach <= 0) return target;
  const float peakAt = std::max(curve.extremumSlip, 1e-4f) * d;
  const float rise = reach * curve.extremumValue;
  if (peakAt + rise >= target) {
    // Rising part, reach · v · t(2 − t) with t = a / peakAt: a quadratic in a; take its smaller root.
    const float c2 = rise / (peakAt * peakAt), c1 = 1 + 2 * rise / peakAt;
    const float disc = std::max(c1 * c1 - 4 * c2 * target, 0.0f);
    return std::min(2 * target / (c1 + std::sqrt(disc)), target);
  }
  const float flatAt = std::max(curve.asymptoteSlip * d, peakAt);
  const float flat = target - reach * curve.asymptoteValue;
  if (flat >= flatAt) return flat;  // beyond the asymptote the force is constant
  // Between extremum and asymptote: the smooth step, by bisection.
  float lo = peakAt, hi = std::min(flatAt, target);
  for (int i = 0; i < 12; ++i) {
    const float mid = 0.5f * (lo + hi);
    (mid + reach * curve.evaluate(mid / d) < target ? lo : hi) = mid;
  }
  return hi;
}

// Impulse along a tyre direction that leaves the slip speed x at its settled value, with k its inverse mass.
float tyreImpulse(float x, float k, float d, float grip, const WheelFrictionCurve& curve) {
  const float settled = settledSlipSpeed(x, d, k * grip, curve);
  return -std::copysign(std::abs(x) - settled, x) / k;
}
}  // namespace

// The body's velocity as the wheels solve it.
struct VehicleSolver::BodyState {
  Vec3 v{0.0f}, w{0.0f}, com{0.0f};
  float invMass = 0;
  glm::mat3 invInertia{0.0f};
  Vec3 linearFactor{1.0f}, angularFactor{1.0f};
  Vec3 linearImpulse{0.0f}, angularImpulse{0.0f};  // what the wheels added

  Vec3 pointVelocity(const Vec3& r) const { return v + glm::cross(w, r); }
  float inverseMass(const Vec3& d, const Vec3& r) const {
    const Vec3 rd = glm::cross(r, d);
    return invMass * glm::dot(d, linearFactor * d) + glm::dot(rd, angularFactor * (invInertia * rd));
  }
  void apply(const Vec3& impulse, const Vec3& r) {
    const Vec3 angular = glm::cross(r, impulse);
    v += invMass * linearFactor * impulse;
    w += angularFactor * (invInertia * angular);
    linearImpulse += impulse;
    angularImpulse += angular;
  }
};

struct VehicleSolver::Contact {
  WheelCollider* wheel = nullptr;
  bool grounded = false;
  Vec3 point{0.0f}, normal{0.0f}, up{0.0f}, forward{0.0f}, side{0.0f};
  Vec3 r{0.0f};  // force point relative to the body's centre of mass
  Vec3 groundVelocity{0.0f};
  btRigidBody* groundBody = nullptr;  // dynamic ground that takes the reaction
  Vec3 groundCom{0.0f};
  Collider* collider = nullptr;
  float travel = 0;  // compression; past the suspension distance the bump stop works
  float kNormal = 0, kForward = 0, kSide = 0;  // inverse effective masses
  float springImpulse = 0, stopImpulse = 0, load = 0;
  Vec3 friction{0.0f};
};

VehicleSolver::BodyState VehicleSolver::predictBody(const btRigidBody& rb, float dt, bool dynamic) {
  BodyState s;
  s.com = toGlm(rb.getCenterOfMassPosition());
  s.invMass = rb.getInvMass();
  s.invInertia = toGlm(rb.getInvInertiaTensorWorld());
  s.linearFactor = toGlm(rb.getLinearFactor());
  s.angularFactor = toGlm(rb.getAngularFactor());
  s.v = toGlm(rb.getLinearVelocity());
  s.w = toGlm(rb.getAngularVelocity());
  if (dynamic) {
    s.v += dt * s.linearFactor * (toGlm(rb.getGravity()) + toGlm(rb.getTotalForce()) * s.invMass);
    s.w += dt * s.angularFactor * (s.invInertia * toGlm(rb.getTotalTorque()));
  }
  return s;
}

std::vector<VehicleSolver::Contact> VehicleSolver::findGround(Rigidbody& body, const BodyState& s, const PhysicsWorld& world) {
  const Pose bodyPose = body.objectPoseFromBullet();
  const Vec3 bodyScale = body.object().transform().lossyScale();
  std::vector<Contact> contacts;
  contacts.reserve(body.wheels_.size());

  for (WheelCollider* w : body.wheels_) {
    Contact c;
    c.wheel = w;
    const ChainTransform rel = chainTransform(w->object(), &body.object());
    const Pose wheelPose = bodyPose * Pose{bodyScale * rel.position, rel.rotation};
    const Vec3 top = wheelPose.transformPoint(bodyScale * rel.scale * w->center);
    c.up = wheelPose.rotation * Vec3(0, 1, 0);
    const Vec3 forward = glm::angleAxis(glm::radians(w->steerAngle), c.up) * (wheelPose.rotation * Vec3(0, 0, 1));
    const float radius = std::max(w->radius, 1e-3f);
    const float reach = std::max(w->suspensionDistance, 0.0f) + radius;
    const auto hit = world.raycast(top, -c.up, reach, w->layerMask, &body);
    if (hit) {
      c.grounded = true;
      c.point = hit->point;
      c.normal = glm::dot(hit->normal, c.up) < 0 ? -hit->normal : hit->normal;
      c.travel = reach - hit->distance;
      c.collider = hit->collider;
      Vec3 f = forward - c.normal * glm::dot(c.normal, forward);
      if (glm::dot(f, f) < 1e-8f) f = glm::cross(wheelPose.rotation * Vec3(1, 0, 0), c.normal);
      c.forward = glm::normalize(f);
      c.side = glm::normalize(glm::cross(c.normal, c.forward));
      c.r = c.point + c.up * w->forceAppPointDistance - s.com;
      if (Rigidbody* ground = hit->collider->attachedRigidbody(); ground && ground->bulletBody()) {
        btRigidBody* g = ground->bulletBody();
        c.groundCom = toGlm(g->getCenterOfMassPosition());
        c.groundVelocity = toGlm(g->getLinearVelocity()) + glm::cross(toGlm(g->getAngularVelocity()), c.point - c.groundCom);
        if (!ground->isKinematic()) c.groundBody = g;
      }
      c.kNormal = s.inverseMass(c.normal, c.r);
      c.kForward = s.inverseMass(c.forward, c.r);
      c.kSide = s.inverseMass(c.side, c.r);
    }
    contacts.push_back(c);
  }

  return contacts;
}

void VehicleSolver::solveSuspension(std::vector<Contact>& contacts, BodyState& s, float dt) {
  // Suspension: each spring is a soft constraint solved implicitly (the force is the one at the end of
  // the step), so any rate is stable at any step; impulses are never negative, so it never pulls.
  struct Spring {
    float gamma = 0, biasRate = 0, softMass = 0, error = 0, stopBias = 0;
    bool active = false;
  };
  std::vector<Spring> springs(contacts.size());
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    const Contact& c = contacts[i];
    if (!c.grounded || c.kNormal <= 0) continue;
    const WheelCollider& w = *c.wheel;
    const float travel = std::max(w.suspensionDistance, 0.0f);
    const float k = std::max(w.suspensionSpring.spring, 0.0f);
    const float d = std::max(w.suspensionSpring.damper, 0.0f);
    Spring& sp = springs[i];
    const float soft = d + dt * k;
    sp.active = soft > 0;
    if (sp.active) {
      sp.gamma = 1 / (dt * soft);
      sp.biasRate = k / soft;
      sp.softMass = 1 / (c.kNormal + sp.gamma);
    }
    sp.error = std::clamp(c.travel, 0.0f, travel) - std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
    // The bump stop is a hard limit at full compression: close the gap this step, push out of an overrun.
    sp.stopBias = c.travel <= travel ? (travel - c.travel) / dt : -kBumpStopRecovery * (c.travel - travel) / dt;
  }
  // Warm start from last step's forces: the wheels share one body, and Gauss-Seidel over them converges
  // across steps instead of restarting from nothing each time.
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    Contact& c = contacts[i];
    if (!c.grounded || c.kNormal <= 0) continue;
    c.springImpulse = springs[i].active ? c.wheel->springForce_ * dt : 0;
    c.stopImpulse = c.wheel->stopForce_ * dt;
    s.apply((c.springImpulse + c.stopImpulse) * c.normal, c.r);
  }
  for (int it = 0; it < kSuspensionIterations; ++it) {
    for (std::size_t i = 0; i < contacts.size(); ++i) {
      Contact& c = contacts[i];
      if (!c.grounded || c.kNormal <= 0) continue;
      const Spring& sp = springs[i];
      if (sp.active) {
        const float u = -glm::dot(s.pointVelocity(c.r) - c.groundVelocity, c.normal);
        const float next = std::max(0.0f, c.springImpulse + sp.softMass * (u + sp.biasRate * sp.error - sp.gamma * c.springImpulse));
        s.apply((next - c.springImpulse) * c.normal, c.r);
        c.springImpulse = next;
      }
      const float u = -glm::dot(s.pointVelocity(c.r) - c.groundVelocity, c.normal);
      const float next = std::max(0.0f, c.stopImpulse + (u - sp.stopBias) / c.kNormal);
      s.apply((next - c.stopImpulse) * c.normal, c.r);
      c.stopImpulse = next;
    }
  }
  for (Contact& c : contacts) {
    c.load = (c.springImpulse + c.stopImpulse) / dt;
    c.wheel->springForce_ = c.springImpulse / dt;
    c.wheel->stopForce_ = c.stopImpulse / dt;
  }
}

int VehicleSolver::frictionSubsteps(const std::vector<Contact>& contacts, const BodyState& s, float dt) {
  // Tyres: as many sub-steps as the stiffest tyre needs for its slip to settle without overshooting.
  float fastest = 0;
  for (const Contact& c : contacts) {
    if (!c.grounded || c.load <= 0) continue;
    const WheelCollider& w = *c.wheel;
    const float rim = w.spin_ * w.radius;
    const float vf = glm::dot(s.pointVelocity(c.r) - c.groundVelocity, c.forward);
    const float along = c.kForward + w.radius * w.radius / spinInertia(w);
    const float rateX = c.load * std::max(w.forwardFriction.stiffness, 0.0f) * w.forwardFriction.initialSlope() * along /
                        std::max({std::abs(vf), std::abs(rim), kSlipSpeedFloor});
    const float rateY = c.load * std::max(w.sidewaysFriction.stiffness, 0.0f) * w.sidewaysFriction.initialSlope() * c.kSide /
                        std::max(std::abs(vf), kSlipSpeedFloor);
    fastest = std::max({fastest, rateX, rateY});
  }
  // At least two, so that every step sweeps the wheels both ways.
  return std::clamp(int(std::ceil(fastest * dt)), 2, kMaxFrictionSubsteps);
}

void VehicleSolver::solveTyre(Contact& c, BodyState& s, float h) {
  WheelCollider& w = *c.wheel;
  const float inertia = spinInertia(w);
  const float radius = std::max(w.radius, 1e-3f);
  w.spin_ += h * (w.motorTorque - std::max(w.wheelDampingRate, 0.0f) * w.spin_) / inertia;
  const float brake = std::max(w.brakeTorque, 0.0f) * h;  // the brake's impulse budget on the spin
  if (!c.grounded || c.load <= 0 || c.kForward <= 0 || c.kSide <= 0) {
    w.spin_ = towardZero(w.spin_, brake / inertia);
    return;
  }
  const Vec3 vrel = s.pointVelocity(c.r) - c.groundVelocity;
  const float vf = glm::dot(vrel, c.forward);
  const float vs = glm::dot(vrel, c.side);
  const float gripX = c.load * std::max(w.forwardFriction.stiffness, 0.0f) * h;
  const float gripY = c.load * std::max(w.sidewaysFriction.stiffness, 0.0f) * h;
  const WheelFrictionCurve& fc = w.forwardFriction;
  const WheelFrictionCurve& sc = w.sidewaysFriction;

  // Longitudinal: if the brake can hold the wheel still while the tyre works on the sliding contact,
  // the wheel is locked; otherwise the brake slows the spin (towards zero, never past it) and the tyre
  // drags rim and ground speed together.
  float px = 0, spin = w.spin_, braked = w.spin_;
  bool locked = false;
  // The tyre can at most stop the contact, so a spin the brake cannot absorb beside that never locks.
  if (brake > 0 && inertia * std::abs(w.spin_) - radius * std::abs(vf) / c.kForward <= brake) {
    const float held = tyreImpulse(vf, c.kForward, std::max(std::abs(vf), kSlipSpeedFloor), gripX, fc);
    if (std::abs(radius * held - inertia * w.spin_) <= brake) {
      locked = true;
      px = held;
      spin = 0;
    }
  }
  if (!locked) {
    braked = towardZero(w.spin_, brake / inertia);
    const float rim = braked * radius;
    px = tyreImpulse(vf - rim, c.kForward + radius * radius / inertia,
                     std::max({std::abs(vf), std::abs(rim), kSlipSpeedFloor}), gripX, fc);
    spin = braked - radius * px / inertia;
  }
  // Sideways: slip measured as sideways over forward speed, settled the same way.
  float py = tyreImpulse(vs, c.kSide, std::max(std::abs(vf), kSlipSpeedFloor), gripY, sc);
  // Combined grip: the two forces share one friction ellipse.
  const float peakX = gripX * std::max(fc.extremumValue, fc.asymptoteValue);
  const float peakY = gripY * std::max(sc.extremumValue, sc.asymptoteValue);
  const float ex = peakX > 0 ? px / peakX : 0, ey = peakY > 0 ? py / peakY : 0;
  const float e = ex * ex + ey * ey;
  if (e > 1) {
    const float scale = 1 / std::sqrt(e);
    px *= scale;
    py *= scale;
    if (!locked) spin = braked - radius * px / inertia;
  }
  const Vec3 impulse = px * c.forward + py * c.side;
  s.apply(impulse, c.r);
  c.friction += impulse;
  w.spin_ = spin;
}

void VehicleSolver::applyImpulses(btRigidBody& rb, const BodyState& s, const std::vector<Contact>& contacts) {
  rb.applyCentralImpulse(toBt(s.linearImpulse));
  rb.applyTorqueImpulse(toBt(s.angularImpulse));
  for (const Contact& c : contacts) {
    if (!c.groundBody) continue;
    const Vec3 total = (c.springImpulse + c.stopImpulse) * c.normal + c.friction;
    c.groundBody->applyImpulse(toBt(-total), toBt(c.point - c.groundCom));
    c.groundBody->activate();
  }
}

void VehicleSolver::writeOutputs(const std::vector<Contact>& contacts, const BodyState& s, float dt, bool dynamic) {
  for (const Contact& c : contacts) {
    WheelCollider& w = *c.wheel;
    const float radius = std::max(w.radius, 1e-3f);
    w.grounded_ = c.grounded;
    if (!c.grounded || !dynamic) w.springForce_ = w.stopForce_ = 0;
    if (!c.grounded) {
      w.compression_ = 0;
      w.hit_ = {};
      if (!dynamic) {
        // On a carried (kinematic) body an airborne wheel still answers its torques.
        const float inertia = spinInertia(w);
        w.spin_ += dt * (w.motorTorque - std::max(w.wheelDampingRate, 0.0f) * w.spin_) / inertia;
        w.spin_ = towardZero(w.spin_, std::max(w.brakeTorque, 0.0f) * dt / inertia);
      }
    } else {
      const Vec3 vrel = s.pointVelocity(c.r) - c.groundVelocity;
      const float vf = glm::dot(vrel, c.forward);
      if (!dynamic) w.spin_ = vf / radius;  // a carried body's wheels just roll
      w.compression_ = std::clamp(c.travel, 0.0f, std::max(w.suspensionDistance, 0.0f));
      w.hit_.point = c.point;
      w.hit_.normal = c.normal;
      w.hit_.forwardDir = c.forward;
      w.hit_.sidewaysDir = c.side;
      w.hit_.forwardSlip = slipForward(vf, w.spin_ * radius);
      w.hit_.sidewaysSlip = slipSideways(vf, glm::dot(vrel, c.side));
      w.hit_.force = c.load;
      w.hit_.collider = c.collider;
    }
    w.spinAngle_ = std::fmod(w.spinAngle_ + w.spin_ * dt, 6.2831853f);
  }
}

void VehicleSolver::step(Rigidbody& body, float dt, const PhysicsWorld& world) {
  btRigidBody* rb = body.bulletBody();
  if (!rb || dt <= 0) return;
  const bool dynamic = !body.isKinematic();
  BodyState s = predictBody(*rb, dt, dynamic);
  std::vector<Contact> contacts = findGround(body, s, world);
  if (dynamic) {
    solveSuspension(contacts, s, dt);
    const int substeps = frictionSubsteps(contacts, s, dt);
    const float h = dt / float(substeps);
    for (int sub = 0; sub < substeps; ++sub) {
      // Sweep the wheels back and forth, so that the solve order leaves no left-right bias.
      const bool reverse = sub % 2 == 1;
      for (std::size_t k = 0; k < contacts.size(); ++k) solveTyre(contacts[reverse ? contacts.size() - 1 - k : k], s, h);
    }
    applyImpulses(*rb, s, contacts);
  }
  writeOutputs(contacts, s, dt, dynamic);
}

}  // namespace eng
