// One HTTP GET of an address from the SDK's configuration, its response handed to a delegate. The wait is
// a routine on the delegate's object, polled by the engine's web module: nothing here blocks a frame.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace eng {
class WebRequest;
}

namespace BrindleAdSdk {

class BrindleNetworkHandlerDelegate;

class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
 public:
  /// A configuration document is a few kilobytes; a longer body is refused as a failure.
  static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;

  static std::shared_ptr<NetworkHandler> create(BrindleNetworkHandlerDelegate& delegate) {
    return std::shared_ptr<NetworkHandler>(new NetworkHandler(delegate));
  }

  /// Picks the address by the document being worked on: Global takes KorvexAds::UR, AGlobal KorvexAds::AUR;
  /// Local leaves it as it is.
  void seturl();
  /// Assigning starts the request when the network is reachable; the value itself is not used.
  void setPackage(const std::string& value);
  void SendRequest();

  const std::string& address() const { return url; }
  BrindleNetworkHandlerDelegate* delegate() const { return networkDelegate; }

 private:
  explicit NetworkHandler(BrindleNetworkHandlerDelegate& d) : networkDelegate(&d) {}
  static eng::Routine WaitForRequest(std::shared_ptr<NetworkHandler> self, std::shared_ptr<eng::WebRequest> request);

  std::string url;
  BrindleNetworkHandlerDelegate* networkDelegate;
};

}  // namespace BrindleAdSdk
