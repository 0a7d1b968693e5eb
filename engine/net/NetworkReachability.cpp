// Reachability from the interface list (getifaddrs) and the kernel's routing tables.
#include "engine/net/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <fstream>
#include <set>
#include <sstream>

namespace eng {

namespace {
// Works out reachability from the interface list and the kernel's routing tables. status() gathers
// both and passes them to evaluate(), which makes no system calls and so can be run on made-up
// facts. routedInterfaces() reduces each table to the names that have an active route, and
// evaluate() looks for interfaces among them that are also up, running and addressed. A table that
// cannot be opened reads as empty text and so adds no routes.
std::string readAll(const char* path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Interfaces with at least one route that is up (RTF_UP = 1). ifaceColumn counts from 0; -1 means the last.
std::set<std::string, std::less<>> routedInterfaces(std::string_view table, int ifaceColumn, int flagsColumn, bool skipHeader) {
  std::set<std::string, std::less<>> out;
  std::istringstream lines{std::string(table)};
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (first && skipHeader) {
      first = false;
      continue;
    }
    first = false;
    std::istringstream words(line);
    std::vector<std::string> cols;
    for (std::string w; words >> w;) cols.push_back(w);
    if (cols.empty()) continue;
    const std::size_t iface = ifaceColumn < 0 ? cols.size() - 1 : std::size_t(ifaceColumn);
    // Lines too short to hold both columns are skipped rather than read out of range.
    if (iface >= cols.size() || std::size_t(flagsColumn) >= cols.size()) continue;
    // The kernel prints flags in hexadecimal: "0003" is 3, its lowest bit is set, and the route
    // counts.
    const unsigned long flags = std::strtoul(cols[std::size_t(flagsColumn)].c_str(), nullptr, 16);
    if (flags & 1u) out.insert(cols[iface]);
  }
  return out;
}

bool isCarrier(std::string_view name) {
  // Matching by prefix covers numbered devices such as "wwan0" and "ppp1".
  for (std::string_view prefix : {"wwan", "rmnet", "ccmni", "ppp"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}
}  // namespace

Reachability NetworkReachability::evaluate(const std::vector<NetworkInterfaceInfo>& interfaces, std::string_view ipv4Routes,
                                           std::string_view ipv6Routes) {
  // /proc/net/route: a header, then Iface Destination Gateway Flags ...; ipv6_route: no header, flags 9th, device last.
  auto routed = routedInterfaces(ipv4Routes, 0, 3, true);
  // A route in either table is enough, so an interface with only IPv6 routes still counts.
  routed.merge(routedInterfaces(ipv6Routes, -1, 8, false));
  bool carrier = false;
  for (const auto& i : interfaces) {
    if (i.loopback || !i.up || !i.running || !i.hasAddress || !routed.contains(i.name)) continue;
    // A usable non-carrier interface settles the answer at once, while a carrier one is only
    // remembered because a later entry may be better: "rmnet0" followed by "wlan0" gives
    // ViaLocalAreaNetwork.
    if (!isCarrier(i.name)) return Reachability::ViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? Reachability::ViaCarrierDataNetwork : Reachability::NotReachable;
}

Reachability NetworkReachability::status() const {
  if (forceOffline_) return Reachability::NotReachable;
  std::vector<NetworkInterfaceInfo> interfaces;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  // getifaddrs() lists an interface once per address, so entries with the same name are merged
  // into one record.
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    NetworkInterfaceInfo* info = nullptr;
    for (auto& i : interfaces)
      if (i.name == a->ifa_name) info = &i;
    // Growing the vector may move its elements, so info is looked up afresh for each entry and not
    // kept across them.
    if (!info) info = &interfaces.emplace_back(NetworkInterfaceInfo{a->ifa_name});
    info->up = info->up || (a->ifa_flags & IFF_UP);
    info->running = info->running || (a->ifa_flags & IFF_RUNNING);
    info->loopback = info->loopback || (a->ifa_flags & IFF_LOOPBACK);
    // ifa_addr may be null, and entries of other families, such as link-layer ones, do not count
    // as having an address.
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) info->hasAddress = true;
  }
  // The names were copied into std::string, so the list can be freed before evaluate() runs.
  freeifaddrs(list);
  return evaluate(interfaces, readAll("/proc/net/route"), readAll("/proc/net/ipv6_route"));
}

}  // namespace eng
