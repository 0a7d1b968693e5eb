// The start countdown shown after a vehicle is confirmed: counts down on screen, then "GO".
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class AudioSource;
class Object;
class Text;
}  // namespace eng

class CountDown : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CountDown"; }

  /// Falls by kRate per second of game time; the scene gives the start value.
  float timeLeft = 300;
  /// The countdown sound, played while enabled.
  eng::AudioSource* audio = nullptr;
  eng::Object* StartingPanel = nullptr;
  eng::Text* text = nullptr;

  void Timer();

  static constexpr float kRate = 0.7f;
  static constexpr float kGoFontSize = 100;

 protected:
  void start() override;
  void update() override;
  void bind(eng::Bindings& b) override;
};
