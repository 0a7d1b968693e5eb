// Lets a routine wait for a web request: `co_await WaitRequest(request);`.
#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

namespace eng {

/// Resumes the routine in the first frame in which the request is done. The wait holds the request, so a
/// routine that is stopped (its object deactivated, its scene unloaded) lets go of it and the request is cancelled.
inline detail::WaitAwaiter WaitRequest(std::shared_ptr<WebRequest> request) {
  return WaitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

}  // namespace eng
