// Placement rows of the three modes. Several levels share a course end and so repeat a row.
#include "gameplay/LevelPlacement.h"

#include <array>

namespace {
using eng::Vec3;
// Keeps one fixed table per gameplay mode and hands out a read-only view of the one asked for.
// MAPlayUI::activateLevel indexes that view with the stored level number and moves the shared
// objects to the row's values. Row order is therefore the level numbering: a row inserted in the
// middle shifts every later level.
constexpr BaseObject B = BaseObject::Bbase;
constexpr BaseObject Own = BaseObject::Own;
constexpr BaseObject None = BaseObject::None;
const Vec3 kFarBoundery{247, -615, -768};

// Level 0, for example, puts the end point at (1067, 18.6, 48) with yaw 179.1014 and bbase at (0,
// 26, 0). An empty last column leaves the boundary where it already stands.
const std::array<LevelPlacement, 18> kRamps{{
    {{1067, 18.6f, 48}, 179.1014f, B, 26, {}},
    {{1165, -28, 28.6f}, 180, B, 8, {}},
    {{1316, 6, 21}, 180, B, 35, {}},
    {{2293, -15, -612}, 270, B, 0, {}},
    {{2850, -45, 19}, 180, B, -15, {}},
    {{2944, -213, 202.5f}, 180, B, -180, {}},
    {{2100, -355, 82}, 180, B, -320, {}},
    {{4782, -339, 181}, 180, B, -310, {}},
    {{489, -19, -1632}, 270, B, 10, {}},
    {{1490, -8, 120}, 180, B, 0, {}},
    {{2293, -15, -612}, 270, B, 0, {}},
    {{4782, -339, 181}, 180, B, -310, {}},
    {{1316, 6, 21}, 180, B, 10, {}},
    {{1500, -8, 120}, 180, B, 20, {}},
    {{1596, -42, 32}, 180, B, -10, {}},
    {{1067, 18.6f, 48}, 179.1014f, B, 26, {}},
    {{375.2f, -342, -1729.3f}, -98.39221f, B, 30, kFarBoundery},
    {{1077, 64, 418}, 90, B, 30, kFarBoundery},
}};

// Rows with None move neither base object, so their height of 0 is not used.
const std::array<LevelPlacement, 13> kImpossible{{
    {{1677.5f, 31.6f, -473.8f}, -89.60486f, Own, 30, {}},
    {{825, 19, 832}, 90, Own, 30, {}},
    {{2360, 72, 288}, 180, Own, 30, {}},
    {{2338, 62, -27}, 180, Own, 20, {}},
    {{2847, -17, -6.6f}, 180, None, 0, {}},
    {{1156, 72, 36}, 180, Own, 30, {}},
    {{1442, 0, 45}, 180, None, 0, {}},
    {{1381, 58.4f, 42}, 180, Own, 20, {}},
    {{2340.3f, 72, -27.5f}, 180, None, 0, {}},
    {{1214, 62, 37}, 180, Own, 20, {}},
    {{1677.5f, 31.6f, -473.8f}, -89.60486f, Own, 30, {}},
    {{375.2f, -342, -1729.3f}, -98.39221f, B, 30, kFarBoundery},
    {{-414.8f, -70, -6}, -1.415222f, B, 30, kFarBoundery},
}};

const std::array<LevelPlacement, 4> kDeath{{
    {{838, 16.3f, 24.5f}, 180, Own, 30, {}},
    {{-506, 42.8f, -177}, -1.301819f, Own, 30, {}},
    {{430, -355, -2117}, -98.08926f, Own, 30, Vec3{1354, -664, 0}},
    {{838, 16.3f, 24.5f}, 180, Own, 30, {}},
}};
}  // namespace

std::span<const LevelPlacement> levelPlacements(GameplayMode mode) {
  switch (mode) {
    case GameplayMode::Ramps: return kRamps;
    case GameplayMode::Impossible: return kImpossible;
    case GameplayMode::Death: return kDeath;
  }
  // Reached only for a value outside the enum; the empty view makes activateLevel reject any level
  // number.
  return {};
}
