// The receiver of one web request's result: a scene component, so the wait runs as one of its routines and
// ends with it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace BrindleAdSdk {

class BrindleNetworkHandlerDelegate : public eng::Behaviour {
 public:
  /// The fetch gave no usable document.
  virtual void NetworkCallFailure(std::string errorMsg) = 0;
  /// data is the whole response body.
  virtual void NetworkCallSuccess(std::string data) = 0;
};

}  // namespace BrindleAdSdk
