// A nitro pickup: shoves the player's vehicle along the pickup's facing and widens the main camera's view.
#pragma once

#include "engine/core/Behaviour.h"

class nos : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "nos"; }
  std::unique_ptr<eng::Component> clone() const override;
  void dumpFields(eng::JsonWriter& j) const override;

  /// Field of view at which the widening ends.
  int Max = 80;
  int Min = 60;

  /// The widening runs; shared by every pickup, for the whole process.
  static bool NOS;
  static bool NOSBACK;

  /// Hides the pickup's sprite; its trigger stays.
  void NOSDESTROY();
  float blend() const { return t; }

 protected:
  void awake() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
  void bind(eng::Bindings& b) override;

 private:
  float t = 0.01f;
};
