// The address opener: allowed schemes reach the opener as one untouched argument; everything else is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/AddressOpener.h"
#include "engine/net/NetworkReachability.h"

namespace {

// A shell script that takes the place of the desktop's opener and appends what it was given to
// calls.txt. The tests compare that file's whole text, so an address that was split, changed or
// opened twice shows up. The folder lives as long as the object.
struct FakeOpener {
  FakeOpener() {
    std::filesystem::create_directories(dir);
    // Writes how many arguments it got and each one on its own line.
    std::ofstream(program) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> '" << log.string() << "'\n";
    ::chmod(program.c_str(), 0755);
  }
  ~FakeOpener() { std::filesystem::remove_all(dir); }
  // Waits until the log holds at least expected bytes and returns all of it. After 200 rounds of
  // 10 ms, about two seconds, it gives up and returns an empty string, which the caller sees as a
  // mismatch. Set expected first: at 0 it returns after one frame, whatever the log holds.
  std::string calls(eng::Engine& engine) const {
    // The opener runs on its own; give it a moment, reaping it at each frame as the engine does.
    for (int i = 0; i < 200; ++i) {
      engine.step(0.01f);
      // Opened anew in each round, because the script may not have created the file yet. A missing
      // file reads as empty text and the wait goes on.
      std::ifstream in(log);
      std::stringstream s;
      s << in.rdbuf();
      // At least, not exactly: surplus output is returned too and then fails the comparison.
      if (s.str().size() >= expected) return s.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  // Declared before program and log, which are built from it. Members are initialised in the order
  // of declaration.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sd-open-" + std::to_string(::getpid()));
  std::filesystem::path program = dir / "opener";
  std::filesystem::path log = dir / "calls.txt";
  std::size_t expected = 0;
};

TEST(AddressOpener, AllowedAddressesReachTheOpenerAsOneArgument) {
  FakeOpener fake;
  eng::Engine engine;
  engine.loadEmptyScene();
  auto& opener = engine.module<eng::AddressOpener>();
  opener.configure({.program = fake.program.string()});
  // Holds a space, quotes, an ampersand, a command substitution and backticks. Passed through a
  // shell, it would be split or would create the file "pwned". Passed directly, it is one
  // argument.
  const std::string tricky = "https://example.test/a b?q='x'&r=$(touch " + (fake.dir / "pwned").string() + ");`id`";
  const std::string market = "market://details?id=com.example.game";
  // One at a time: two openers running at once may write their lines in either order.
  EXPECT_TRUE(opener.open(tricky));
  // The script writes the argument count first, so one untouched address gives "1", then the
  // address on its own line.
  const std::string first = "1\n" + tricky + "\n";
  fake.expected = first.size();
  EXPECT_EQ(fake.calls(engine), first);
  EXPECT_TRUE(opener.open(market));
  // The script appends, so the second call's text follows the first and the expected length covers
  // both.
  const std::string expected = first + "1\n" + market + "\n";
  fake.expected = expected.size();
  EXPECT_EQ(fake.calls(engine), expected);
  EXPECT_FALSE(std::filesystem::exists(fake.dir / "pwned"));
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{tricky, market}));
}

TEST(AddressOpener, RefusesSchemesOutsideItsListAndLogsAMissingOpener) {
  FakeOpener fake;
  eng::Engine engine;
  engine.loadEmptyScene();
  auto& opener = engine.module<eng::AddressOpener>();
  opener.configure({.program = fake.program.string()});
  // Control characters used to pass when the scheme was allowed: a newline can carry a second line to
  // whatever the opener hands the address on to.
  for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.test/", "", "-h",
                              "www.example.test", "intent://x#Intent;end", "https://example.test/\nrm -rf ~",
                              "market://details?id=a\rb", "https://example.test/\x1b[2J", "http://example.test/\x7f",
                              "https://example.test/\tx"}) {
    SCOPED_TRACE(address);
    // Taken anew for each address, so each refusal needs a log line of its own.
    std::size_t mark = eng::Log::instance().history().size();
    EXPECT_FALSE(opener.open(address));
    // Refused addresses are kept in history() but do not appear in opened(), which is checked
    // after the loop.
    EXPECT_EQ(opener.history().back().result, eng::OpenResult::Refused);
    EXPECT_TRUE(eng::Log::instance().findSince(mark, "AddressOpener: refused to open"));
  }
  EXPECT_TRUE(opener.opened().empty());
  for (int i = 0; i < 5; ++i) engine.step(0.01f);
  // The script creates this file on its first run, so its absence shows that no refused address
  // was launched.
  EXPECT_FALSE(std::filesystem::exists(fake.log));

  // Upper-case schemes are the same scheme.
  opener.configure({.launch = false});
  EXPECT_TRUE(opener.open("HTTPS://example.test/"));
  // With launching off, an allowed address still counts as accepted: open() returns true and only
  // the result tells that nothing was started.
  EXPECT_EQ(opener.history().back().result, eng::OpenResult::NotLaunched);

  opener.configure({.program = (fake.dir / "no-such-opener").string()});
  std::size_t mark = eng::Log::instance().history().size();
  EXPECT_FALSE(opener.open("https://example.test/"));
  EXPECT_EQ(opener.history().back().result, eng::OpenResult::NoOpener);
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "AddressOpener: no desktop opener"));
  // opened() lists the addresses that passed the scheme check, including the one not launched and
  // the one that found no opener.
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"HTTPS://example.test/", "https://example.test/"}));
}

TEST(NetworkReachability, NeedsAnInterfaceThatIsUpWithAnAddressAndARoute) {
  using eng::Reachability;
  // Text in the layout of Linux's /proc/net/route. A destination and mask of zero make a default
  // route. In the hexadecimal flags, bit 1 means up and bit 2 means gateway, so 0003 is usable
  // while dead0, with 0000, is not.
  const std::string routes =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
      "wwan0\t00000000\t0100000A\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
      "dead0\t00000000\t0100000A\t0000\t0\t0\t600\t00000000\t0\t0\t0\n";
  // The layout of /proc/net/ipv6_route: no heading, the interface name last and the flags just
  // before it. wlan0 appears only here, so its case passes only if this table is read too.
  const std::string routes6 =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
      "00000400 00000001 00000000 00000003 wlan0\n";
  struct Case {
    const char* name;
    eng::NetworkInterfaceInfo interface;
    Reachability expected;
  };
  // In each interface the last flag tells whether it has an address and the one before it marks
  // loopback. eth1 is in neither table, while dead0 is listed with a route that is not up.
  const Case cases[] = {
      {"wired with a default route", {"eth0", true, true, false, true}, Reachability::ViaLocalAreaNetwork},
      {"wireless with an IPv6 route", {"wlan0", true, true, false, true}, Reachability::ViaLocalAreaNetwork},
      {"mobile data", {"wwan0", true, true, false, true}, Reachability::ViaCarrierDataNetwork},
      {"loopback only", {"lo", true, true, true, true}, Reachability::NotReachable},
      {"interface down", {"eth0", false, false, false, true}, Reachability::NotReachable},
      {"no address", {"eth0", true, true, false, false}, Reachability::NotReachable},
      {"no route", {"eth1", true, true, false, true}, Reachability::NotReachable},
      {"route that is not up", {"dead0", true, true, false, true}, Reachability::NotReachable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eng::NetworkReachability::evaluate({c.interface}, routes, routes6), c.expected);
  }
  // A wired network wins over mobile data when both are there.
  EXPECT_EQ(eng::NetworkReachability::evaluate({{"wwan0", true, true, false, true}, {"eth0", true, true, false, true}}, routes, ""),
            Reachability::ViaLocalAreaNetwork);

  eng::Engine engine;
  auto& net = engine.module<eng::NetworkReachability>();
  // Overrides the state of the machine running the test, so the result is the same with or without
  // a network.
  net.setForceOffline(true);
  EXPECT_EQ(net.status(), Reachability::NotReachable);
  EXPECT_FALSE(net.isReachable());
}

}  // namespace
