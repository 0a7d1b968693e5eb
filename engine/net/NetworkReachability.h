// Whether the network is reachable as the system reports it, with a switch that forces offline for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"

namespace eng {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

struct NetworkInterfaceInfo {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool hasAddress = false;
};

class NetworkReachability : public EngineModule {
 public:
  explicit NetworkReachability(Engine& engine) : EngineModule(engine) {}

  /// While set, status() reports NotReachable whatever the system says.
  void setForceOffline(bool offline) { forceOffline_ = offline; }
  bool forceOffline() const { return forceOffline_; }

  /// Reachable when some interface other than loopback is up and running, has an address and has a route.
  /// It says nothing about whether any server answers.
  Reachability status() const;
  bool isReachable() const { return status() != Reachability::NotReachable; }

  /// The decision on given facts: the interfaces and the texts of /proc/net/route and /proc/net/ipv6_route.
  static Reachability evaluate(const std::vector<NetworkInterfaceInfo>& interfaces, std::string_view ipv4Routes,
                               std::string_view ipv6Routes);

 private:
  bool forceOffline_ = false;
};

}  // namespace eng
