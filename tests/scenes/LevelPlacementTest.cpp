// Scene start in "GamePlay": for every row of the three placement tables, the one level object that comes
// up and where the end point, boundary and base objects stand. The expected rows are written out here
// again, apart from the game's own table, so a slip in either shows.
#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/engine/core/ExpectNear.h"

using eng::test::expectNear;

namespace {
using eng::Vec3;
// Which object a row expects at its height: Bbase means "bbase" and Own means "MAPlayUI", each at
// x and z zero. With None both keep their home positions and the row's height is not read.
enum Base { None, Bbase, Own };
// One expected placement, keyed by mode and by the level's zero-based index in that mode's list.
// The yaw is in degrees about the vertical axis, and the end point is expected to have no other
// rotation.
struct Row {
  int mode;
  int level;
  Vec3 endpoint;
  float yaw;
  Base base;
  float height;
  // Left empty, the row expects "boundery" to stay where the scene puts it by default.
  std::optional<Vec3> boundery;
};
const Vec3 far{247, -615, -768};

// Mode 0 has 18 rows, mode 1 has 13 and mode 2 has 4, matching kCounts. A level added to one must
// be added to the other, or its object goes unchecked.
const Row kRows[] = {
    {0, 0, {1067, 18.6f, 48}, 179.1014f, Bbase, 26, {}},
    {0, 1, {1165, -28, 28.6f}, 180, Bbase, 8, {}},
    {0, 2, {1316, 6, 21}, 180, Bbase, 35, {}},
    {0, 3, {2293, -15, -612}, 270, Bbase, 0, {}},
    {0, 4, {2850, -45, 19}, 180, Bbase, -15, {}},
    {0, 5, {2944, -213, 202.5f}, 180, Bbase, -180, {}},
    {0, 6, {2100, -355, 82}, 180, Bbase, -320, {}},
    {0, 7, {4782, -339, 181}, 180, Bbase, -310, {}},
    {0, 8, {489, -19, -1632}, 270, Bbase, 10, {}},
    {0, 9, {1490, -8, 120}, 180, Bbase, 0, {}},
    {0, 10, {2293, -15, -612}, 270, Bbase, 0, {}},
    {0, 11, {4782, -339, 181}, 180, Bbase, -310, {}},
    {0, 12, {1316, 6, 21}, 180, Bbase, 10, {}},
    {0, 13, {1500, -8, 120}, 180, Bbase, 20, {}},
    {0, 14, {1596, -42, 32}, 180, Bbase, -10, {}},
    {0, 15, {1067, 18.6f, 48}, 179.1014f, Bbase, 26, {}},
    {0, 16, {375.2f, -342, -1729.3f}, -98.39221f, Bbase, 30, far},
    {0, 17, {1077, 64, 418}, 90, Bbase, 30, far},
    {1, 0, {1677.5f, 31.6f, -473.8f}, -89.60486f, Own, 30, {}},
    {1, 1, {825, 19, 832}, 90, Own, 30, {}},
    {1, 2, {2360, 72, 288}, 180, Own, 30, {}},
    {1, 3, {2338, 62, -27}, 180, Own, 20, {}},
    {1, 4, {2847, -17, -6.6f}, 180, None, 0, {}},
    {1, 5, {1156, 72, 36}, 180, Own, 30, {}},
    {1, 6, {1442, 0, 45}, 180, None, 0, {}},
    {1, 7, {1381, 58.4f, 42}, 180, Own, 20, {}},
    {1, 8, {2340.3f, 72, -27.5f}, 180, None, 0, {}},
    {1, 9, {1214, 62, 37}, 180, Own, 20, {}},
    {1, 10, {1677.5f, 31.6f, -473.8f}, -89.60486f, Own, 30, {}},
    {1, 11, {375.2f, -342, -1729.3f}, -98.39221f, Bbase, 30, far},
    {1, 12, {-414.8f, -70, -6}, -1.415222f, Bbase, 30, far},
    {2, 0, {838, 16.3f, 24.5f}, 180, Own, 30, {}},
    {2, 1, {-506, 42.8f, -177}, -1.301819f, Own, 30, {}},
    {2, 2, {430, -355, -2117}, -98.08926f, Own, 30, Vec3{1354, -664, 0}},
    {2, 3, {838, 16.3f, 24.5f}, 180, Own, 30, {}},
};

// Rows hold headings such as -98.39221, so the expected yaw is wrapped before it is compared with
// the angles read back from the transform.
float wrapped(float degrees) { return eng::wrapDegrees(degrees); }

struct Placement : SceneFixture {
  // Where the scene stands before any level moves something.
  Vec3 defaultOf(const char* name) {
    // No table has a mode 7, so no row applies and the objects stay at home. The value remains in
    // the store, so a caller must set its own mode before the next load.
    engine.store().setInt("mode", 7);
    open("GamePlay");
    return named(name)->transform().position();
  }
};

// Indexed by mode, in step with kCounts; the names match the scene's level objects, such as
// "levels2[4]".
const char* const kLists[] = {"levels", "levels2", "levels3"};
const int kCounts[] = {18, 13, 4};
}  // namespace

TEST_F(Placement, EveryRowActivatesItsLevelAndPlacesItsObjects) {
  // Each call loads the scene afresh, so the homes are taken before the loop sets the first row's
  // mode and level.
  const Vec3 bounderyHome = defaultOf("boundery"), bbaseHome = defaultOf("bbase"), ownHome = defaultOf("MAPlayUI");
  for (const Row& r : kRows) {
    const std::string what = std::string(kLists[r.mode]) + "[" + std::to_string(r.level) + "]";
    engine.store().setInt("mode", r.mode);
    engine.store().setInt("level_number", r.level);
    open("GamePlay");
    // All 35 level objects are looked at for each row, so a second active level fails as surely as
    // a missing one.
    for (int m = 0; m < 3; ++m)
      for (int n = 0; n < kCounts[m]; ++n) {
        const std::string name = std::string(kLists[m]) + "[" + std::to_string(n) + "]";
        EXPECT_EQ(named(name)->activeSelf(), name == what) << what << ": " << name;
      }
    const auto& end = named("Endpoint")->transform();
    expectNear(end.position(), r.endpoint, 1e-2f, what + " Endpoint");
    expectNear(end.eulerAngles(), {0, wrapped(r.yaw), 0}, 1e-2f, what + " Endpoint yaw");
    expectNear(named("boundery")->transform().position(), r.boundery.value_or(bounderyHome), 1e-2f, what + " boundery");
    // Row {0, 4} expects "bbase" at (0, -15, 0) and "MAPlayUI" at home; row {1, 3} expects
    // "MAPlayUI" at (0, 20, 0) and "bbase" at home.
    expectNear(named("bbase")->transform().position(), r.base == Bbase ? Vec3(0, r.height, 0) : bbaseHome, 1e-2f, what + " bbase");
    expectNear(named("MAPlayUI")->transform().position(), r.base == Own ? Vec3(0, r.height, 0) : ownHome, 1e-2f, what + " own base");
  }
}

TEST_F(Placement, OnlyDeathLevelsShowTheHealthBarAndLogTheirEntry) {
  for (int mode : {0, 1, 2}) {
    engine.store().setInt("mode", mode);
    // Index 2 exists in all three lists, so only the mode differs between the passes.
    engine.store().setInt("level_number", 2);
    // Taken before the load, so entries logged by earlier scenes do not count.
    std::size_t mark = eng::Log::instance().history().size();
    open("GamePlay");
    const bool death = mode == 2;
    EXPECT_EQ(named("ForDeathMode")->get<eng::Image>()->enabled(), death);
    EXPECT_EQ(named("ParentImage")->get<eng::Image>()->enabled(), death);
    EXPECT_EQ(eng::Log::instance().findSince(mark, "EnterHere"), death);
  }
}

TEST_F(Placement, LevelOrModeOutsideTheTablesActivatesAndMovesNothing) {
  const Vec3 endHome = defaultOf("Endpoint"), bbaseHome = defaultOf("bbase");
  struct Case {
    int mode;
    int level;
  };
  // One past the end of each list, a negative level, and a mode without a table.
  for (const Case& k : {Case{0, 18}, Case{1, 13}, Case{2, 4}, Case{0, -1}, Case{5, 0}}) {
    engine.store().setInt("mode", k.mode);
    engine.store().setInt("level_number", k.level);
    engine.store().setInt("cashin", 750);
    open("GamePlay");
    for (int m = 0; m < 3; ++m)
      for (int n = 0; n < kCounts[m]; ++n)
        EXPECT_FALSE(named(std::string(kLists[m]) + "[" + std::to_string(n) + "]")->activeSelf());
    expectNear(named("Endpoint")->transform().position(), endHome, 1e-2f, "Endpoint");
    expectNear(named("bbase")->transform().position(), bbaseHome, 1e-2f, "bbase");
    // The showroom still comes up.
    EXPECT_TRUE(named("CarModle[0]")->activeSelf());
    // The balance is written to the label even when no level comes up, with a space before the
    // number.
    EXPECT_EQ(MAPlayUI::inst->cash->text, " 750");
  }
}
