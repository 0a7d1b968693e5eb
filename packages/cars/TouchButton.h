// An on-screen control that is held while a finger (or the mouse) presses it: pedals, steer buttons.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace cars {

class TouchButton : public eng::Behaviour, public eng::PointerHandler {
 public:
  std::string_view typeName() const override { return "TouchButton"; }
  void dumpFields(eng::JsonWriter& j) const override;
  bool held() const { return pointers_ > 0; }

  void onPointerDown(const eng::PointerEventData&) override { ++pointers_; }
  void onPointerUp(const eng::PointerEventData&) override {
    if (pointers_ > 0) --pointers_;
  }

 protected:
  void onDisable() override { pointers_ = 0; }

 private:
  int pointers_ = 0;
};

}  // namespace cars
