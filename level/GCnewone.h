// Shows the boost marker (the first child of the object tagged "booost") when the level starts.
#pragma once

#include "engine/core/Behaviour.h"

class GCnewone : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "GCnewone"; }
  eng::Object* Bostshashka = nullptr;

 protected:
  void start() override;
};
