// Car rigging. The wheel mounts sit so that, with the car at rest, each wheel's centre is one radius above
// the ground, where the model draws it.
#include "packages/cars/CarRig.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/cars/CarController.h"

namespace cars {

// Builds a drivable car on root in one pass. The hull box goes on a child, the rigid body on root,
// then four wheel colliders on children of their own, and last the controller that ties them
// together. Wheels, mounts, names and visuals share one index order: front left, front right, rear
// left, rear right.
CarRigParts rigCar(eng::Object& root, const CarSettings& s, const CarBodyShape& shape, const std::array<eng::Object*, 4>& visuals) {
  eng::Scene& scene = root.scene();
  CarRigParts parts;
  eng::Object* hull = scene.createObject("BodyCollider", &root);
  hull->transform().setLocalPosition(shape.center);
  hull->add<eng::BoxCollider>()->setSize(shape.size);

  parts.body = root.add<eng::Rigidbody>();
  parts.body->setMass(s.mass);
  parts.body->setNeverSleep(true);
  parts.body->setInterpolate(true);
  parts.body->setAngularDrag(0.5f);

  const float target = 0.5f;
  // The suspension rests where the spring carries a quarter of the weight beyond its target point.
  // With the default settings that is 0.11 + 2943 / 35000, about 0.194 m.
  const float restCompression = target * s.suspensionDistance + s.mass * 9.81f / 4.0f / s.spring;
  // The wheel centre hangs suspensionDistance - restCompression below the mount, about 0.026 m by
  // default, so a mount at 0.366 m puts it at the 0.34 m radius.
  const float mountY = s.wheelRadius + s.suspensionDistance - restCompression;
  const eng::Vec3 mounts[4] = {{-s.track / 2, mountY, s.wheelBase / 2},
                               {s.track / 2, mountY, s.wheelBase / 2},
                               {-s.track / 2, mountY, -s.wheelBase / 2},
                               {s.track / 2, mountY, -s.wheelBase / 2}};
  const char* names[4] = {"WheelColliderFL", "WheelColliderFR", "WheelColliderRL", "WheelColliderRR"};
  for (int i = 0; i < 4; ++i) {
    eng::Object* mount = scene.createObject(names[i], &root);
    mount->transform().setLocalPosition(mounts[i]);
    parts.wheels[std::size_t(i)] = mount->add<eng::WheelCollider>();
  }

  CarController* c = root.add<CarController>();
  c->settings = s;
  c->wheelFL = parts.wheels[0];
  c->wheelFR = parts.wheels[1];
  c->wheelRL = parts.wheels[2];
  c->wheelRR = parts.wheels[3];
  c->visualFL = visuals[0];
  c->visualFR = visuals[1];
  c->visualRL = visuals[2];
  c->visualRR = visuals[3];
  // Comes after the settings, wheels and visuals are assigned, so the controller has them all when
  // it applies the tuning.
  c->applySettings();
  parts.controller = c;
  return parts;
}

}  // namespace cars
