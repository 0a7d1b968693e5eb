// The vehicles file: the shipped one gives each kind its figures, an edit counts without a rebuild, and a
// bad value names the file and its line while the figures in use stay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "scenes/VehicleBody.h"
#include "scenes/VehicleData.h"
#include "scenes/VehicleModels.h"
#include "scenes/VehicleTuning.h"

namespace {
namespace fs = std::filesystem;

// The loaded figures are shared by the whole process, not held by the fixture. SetUp therefore
// reads the shipped file again before each test, which undoes whatever an earlier test loaded,
// such as a top speed of 90.
struct VehicleFile : ::testing::Test {
  fs::path shipped, copy;
  std::string text;
  void SetUp() override {
    const char* src = std::getenv("SD_SOURCE_DIR");
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
    // figures that were never loaded.
    ASSERT_TRUE(src);
    shipped = fs::path(src) / "data" / "vehicles.xml";
    std::ifstream in(shipped);
    std::stringstream b;
    b << in.rdbuf();
    text = b.str();
    // The process id keeps test programs running side by side from overwriting each other's copy.
    // Tests within one process share the name, and each write replaces the file's contents.
    copy = fs::temp_directory_path() / ("vehicles-" + std::to_string(::getpid()) + ".xml");
    ASSERT_EQ(loadVehicleData(shipped), "");
  }
  // remove only returns false when the file is not there, so tests that never write a copy need no
  // special case.
  void TearDown() override { fs::remove(copy); }
  /// The shipped text with one edit, written to the copy; the line the edit is on.
  int write(const std::string& from, const std::string& to) {
    // Each edit starts from the shipped text, not from the last copy, so the faults of successive
    // cases do not pile up.
    std::string t = text;
    // Only the first match is replaced, so the searched text must hold enough of the row to be
    // unique or to come first. If it is missing, the expectation fails and replace then throws on
    // the npos position, which ends the test.
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    t.replace(at, from.size(), to);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before anyone loads it.
    std::ofstream(copy) << t;
    int line = 1;
    for (std::size_t i = 0; i < at; ++i) line += t[i] == '\n';
    return line;
  }
};
}  // namespace

TEST_F(VehicleFile, TheShippedFileGivesEachKindItsCharacter) {
  EXPECT_EQ(kindData(VehicleKind::Monster).mass, 2600);
  EXPECT_EQ(kindData(VehicleKind::Monster).suspension, 0.45f);
  EXPECT_EQ(kindData(VehicleKind::Formula).drive, cars::DriveType::Rear);
  EXPECT_TRUE(kindData(VehicleKind::Sports).plan.fenders);
  EXPECT_EQ(kindData(VehicleKind::Buggy).plan.widthShare, 0.72f);
  EXPECT_FALSE(kindData(VehicleKind::Sedan).steerRise) << "left out: the car package's own value";
  // The price tier lifts the kind's figures: the free car is its kind's, the dearest a quarter faster.
  EXPECT_FLOAT_EQ(vehicleTuning(0).topSpeedKmh, kindData(VehicleKind::Hatchback).topSpeed);
  // Vehicle numbers are positions in vehicleDefs(), with 0 the free hatchback, 12 the bike and 14
  // the bus, so a new showroom order changes what these checks look at.
  EXPECT_EQ(vehicleTuning(14).finalDrive, 5.2f) << "the bus's own gearing";
  // Each showroom vehicle's sizes and colours, with the plain ones where its row leaves them out.
  const auto& v = vehicleDefs();
  EXPECT_EQ(v[0].length, 3.7f);
  EXPECT_EQ(v[26].wheelRadius, 1.0f);
  EXPECT_TRUE(v[26].stripe);
  EXPECT_EQ(v[14].trim.b, 0.22f);
  EXPECT_EQ(v[1].length, VehicleDef{}.length);
  EXPECT_EQ(v[12].kind, VehicleKind::Bike);
}

TEST_F(VehicleFile, ExhaustsSitWhereEachKindCarriesThem) {
  struct Case {
    int vehicle;
    std::vector<eng::Vec3> pipes;
  };
  const auto& v = vehicleDefs();
  // The expected places are worked out from each vehicle's own size, so a resized body carries its
  // pipes along. Heights start 0.08 above the underside, and the rear end is at minus half the
  // length less 0.05: a 3.7 long car has its pipe at z = -1.9.
  auto under = [&](int i) { return vehicleBodyBottom(v[std::size_t(i)]) + 0.08f; };
  auto tail = [&](int i) { return -v[std::size_t(i)].length / 2 - 0.05f; };
  const Case cases[] = {
      {0, {{-v[0].width / 2 + 0.35f, under(0), tail(0)}}},                           // one pipe, left
      {7, {{-0.35f, under(7), tail(7)}, {0.35f, under(7), tail(7)}}},                // sports: a pair
      {10, {{v[10].width / 2 - 0.3f, under(10), tail(10)}}},                         // truck: right
      {13, {{0, 0.55f, -v[13].length / 2 + 0.05f}}},                                 // formula: high, inside
      {9, {{0.2f, vehicleBodyBottom(v[9]) + v[9].bodyHeight + 0.2f, -0.42f * v[9].length - 0.3f}}},  // buggy stack
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(v[std::size_t(c.vehicle)].model);
    const std::vector<eng::Vec3> got = vehicleExhausts(v[std::size_t(c.vehicle)]);
    // Equal sizes are required before the loop indexes both lists together. The order counts as
    // well: the sports pair must come left pipe first.
    ASSERT_EQ(got.size(), c.pipes.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x, c.pipes[i].x);
      EXPECT_FLOAT_EQ(got[i].y, c.pipes[i].y);
      EXPECT_FLOAT_EQ(got[i].z, c.pipes[i].z);
    }
  }
}

TEST_F(VehicleFile, AnEditedTopSpeedCountsOnTheNextRead) {
  // The search text spans several attributes because a top speed alone need not identify the row.
  // Vehicle 0 takes its kind's top speed without a price lift, so the 90 must come out unchanged.
  write(R"(name="hatchback" mass="1050" torque="190" topSpeed="150")", R"(name="hatchback" mass="1050" torque="190" topSpeed="90")");
  ASSERT_EQ(loadVehicleData(copy), "");
  EXPECT_FLOAT_EQ(vehicleTuning(0).topSpeedKmh, 90);
}

TEST_F(VehicleFile, ABadFileNamesItsLineAndChangesNothing) {
  struct Case {
    const char* from;
    const char* to;
    const char* says;
  };
  // Some edits break two rules at once. Turning the police row into a second sedan also leaves no
  // police row, yet the duplicate must be reported, at the edited row. Repeats therefore have to
  // be noticed while rows are read, before missing ones are looked for. The same holds when the
  // CAB row becomes a second METRO.
  const Case cases[] = {
      {R"(<kind name="sedan" mass="1300")", R"(<kind name="sedan" mass="heavy")", "is not a number"},
      {R"(<kind name="hatchback" mass="1050")", R"(<kind name="hatchback" mass="0")", "outside 100 to 20000"},
      {R"(<kind name="taxi" mass="1350")", R"(<kind name="taxi" mas="1" mass="1350")", "unknown attribute mas"},
      {R"(<kind name="jeep" mass="1700")", R"(<kind name="jeep" fenders="yes" mass="1700")", "must be true or false"},
      {R"(<kind name="van" mass="1900")", R"(<kind name="van" drive="sideways" mass="1900")", ""},
      {R"(<kind name="police" mass="1450")", R"(<kind name="sedan" mass="1450")", "appears twice"},
      {R"(<kind name="bus" mass="4200")", R"(<kind name="lorry" mass="4200")", "unknown kind \"lorry\""},
      {R"(<kind name="muscle" mass="1550")", R"(<kind name="muscle" mass="1550" <)", ""},
      {R"(<exhaust kind="truck" x="-0.3")", R"(<exhaust kind="truck" x="-30")", "outside -10 to 10"},
      {R"(<exhaust kind="bus" x="-0.3" xOfWidth="0.5")", R"(<exhaust kind="bus" x="-0.3" xOfWidth="half")", "is not a number"},
      {R"(<exhaust kind="formula" x="0")", R"(<exhaust kind="formula" x="0" y="1" yFrom="roof")", "must be frame, underside or bodyTop"},
      {R"(<exhaust kind="buggy" x="0.2")", R"(<exhaust kind="dragster" x="0.2")", "unknown kind \"dragster\""},
      {R"(body="0.85 0.12 0.12")", R"(body="0.85 0.12")", "must be three numbers 0 to 1"},
      {R"(body="0.85 0.12 0.12")", R"(body="0.85 0.12 2")", "must be three numbers 0 to 1"},
      {R"(tierPrice="1500")", R"(tierPrice="-1")", "outside 0 to 15000"},
      {R"(model="METRO" kind="sedan")", R"(model="METRO" kind="taxi")", "the METRO is a sedan"},
      {R"(model="CAB" kind="taxi")", R"(model="KAB" kind="taxi")", "unknown model \"KAB\""},
      {R"(model="CAB" kind="taxi")", R"(model="METRO" kind="sedan")", "model \"METRO\" appears twice"},
      {R"(length="3.7" width="1.7")", R"(length="-3.7" width="1.7")", "outside 1 to 20"},
      {R"(spoiler="true")", R"(spoiler="1")", "must be true or false"},
      {R"(<exhaust kind="sports" x="-0.35")", R"(<exhaust kind="sports" name="left" x="-0.35")", "unknown attribute name"},
  };
  // Both baselines come from the shipped file that SetUp loaded and are taken before the first bad
  // file is tried.
  const float before = vehicleTuning(0).topSpeedKmh;
  const std::size_t truckPipes = vehicleExhausts(vehicleDefs()[10]).size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const int line = write(c.from, c.to);
    const std::string fault = loadVehicleData(copy);
    // The message must begin with the path and the line of the edit, since rfind from position 0
    // accepts a match only there.
    EXPECT_EQ(fault.rfind(copy.string() + ":" + std::to_string(line) + ": ", 0), 0u) << fault;
    EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
    // These checks touch kinds, tuning, vehicle rows and exhausts, so a reader that stored values
    // before finding the fault would be caught. The truck case sets x to -30, for example, and the
    // last check would then see the pipe moved far off its place.
    EXPECT_EQ(vehicleTuning(0).topSpeedKmh, before);
    EXPECT_EQ(kindData(VehicleKind::Sedan).mass, 1300);
    EXPECT_EQ(vehicleDefs()[0].length, 3.7f);
    EXPECT_EQ(vehicleExhausts(vehicleDefs()[10]).size(), truckPipes);
    EXPECT_FLOAT_EQ(vehicleExhausts(vehicleDefs()[10])[0].x, vehicleDefs()[10].width / 2 - 0.3f);
  }
  write(R"(<kind name="bike")", R"(<other name="bike")");
  EXPECT_NE(loadVehicleData(copy).find("unknown element <other>"), std::string::npos);
  // A kind left out is named too.
  std::ofstream(copy) << text.substr(0, text.find("  <!-- The motorbike")) << "</vehicles>\n";
  // The text is cut just before the motorbike's comment and closed again, so the XML stays well
  // formed and the absent row is what gets reported.
  EXPECT_NE(loadVehicleData(copy).find("no row for kind \"bike\""), std::string::npos);
  std::string t = text;
  // Wrapping the TITAN row in an XML comment removes it without disturbing its neighbours. The row
  // is searched for again in the next step because the inserted characters have shifted it, and
  // the first "/>" after it is its own end.
  t.replace(t.find(R"(<vehicle model="TITAN")"), 0, "<!-- ");
  t.replace(t.find("/>", t.find(R"(<vehicle model="TITAN")")), 2, "/> -->");
  std::ofstream(copy) << t;
  EXPECT_NE(loadVehicleData(copy).find("no row for model \"TITAN\""), std::string::npos);
  // The copy is a regular file, so a path below it cannot be opened, whatever else the temporary
  // folder holds.
  EXPECT_NE(loadVehicleData(copy / "missing").find("cannot be read"), std::string::npos);
}
