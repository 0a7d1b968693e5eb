// Skid marks: a decal behind a sliding rear wheel or a fully braked front wheel, pointing back at the last mark.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/WheelHit.h"

class BikeController;

class BikeSkid : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BikeSkid"; }
  void dumpFields(eng::JsonWriter& j) const override;

  BikeController* linkToBike = nullptr;
  /// The decal template, kept inactive in the scene.
  eng::Object* skidMarkDecal = nullptr;

  int marksMade() const { return marks_; }

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  void mark(const eng::WheelHit& contact, float scale);

  eng::WheelHit hit;
  eng::Vec3 skidMarkPos{0.0f};
  eng::Quat rotationToLastSkidmark{1, 0, 0, 0};
  eng::Vec3 lastSkidMarkPos{0.0f};
  eng::Vec3 relativePos{0.0f};
  int marks_ = 0;
};
