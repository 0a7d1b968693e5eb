#include "engine/physics/PlaceAtRest.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void placeAtRest(Object& object, const Vec3& position, const Quat& rotation) {
  // An object without a body of its own stands for the first body below it (a bike's frame under its
  // entry object), so that the body itself lands on the place rather than an offset from it.
  Object* placed = &object;
  if (!object.get<Rigidbody>())
    if (Rigidbody* first = object.getInChildren<Rigidbody>(true)) placed = &first->object();
  placed->transform().setPosition(position);
  placed->transform().setRotation(rotation);
  // Neither old speed nor interpolation may carry a body away. Poses are read first: teleporting one
  // body writes its transform, which moves the objects below it.
  struct Rest {
    Rigidbody* body;
    Vec3 position;
    Quat rotation;
  };
  std::vector<Rest> rests;
  for (Rigidbody* body : placed->getAllInChildren<Rigidbody>(true))
    rests.push_back({body, body->object().transform().position(), body->object().transform().rotation()});
  for (const Rest& rest : rests) {
    rest.body->setVelocity(Vec3(0.0f));
    rest.body->setAngularVelocity(Vec3(0.0f));
    rest.body->setPosition(rest.position);
    rest.body->setRotation(rest.rotation);
    rest.body->wakeUp();
  }
}

}  // namespace eng
