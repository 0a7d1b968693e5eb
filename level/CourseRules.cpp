// The course format's table. Ranges keep a course drivable and the layout finite; what lies outside is
// a typo, not a design. Steps and fallbacks are for making new elements and for editor controls.
#include "level/CourseRules.h"

#include <array>
#include <vector>

namespace {

struct PieceRule {
  std::string_view element;
  PieceKind kind;
  std::vector<AttributeRule> own;
};

const std::vector<PieceRule>& pieceTable() {
  static const std::vector<PieceRule> table = {
      {"straight", PieceKind::Straight, {{"length", true, 1, 3000, 1, 100}}},
      {"slope", PieceKind::Slope, {{"length", true, 10, 3000, 1, 120}, {"rise", true, -400, 400, 0.5f, 10}}},
      {"curve", PieceKind::Curve,
       {{"angle", true, -360, 360, 1, 90}, {"radius", true, 8, 2000, 1, 80}, {"bank", false, -45, 45, 1, 0},
        {"rise", false, -200, 200, 0.5f, 0}}},
      {"jump", PieceKind::Jump,
       // A new jump's defaults lay on their own (no drop): at 80 km/h the car is falling where an 18 m gap ends.
       {{"angle", true, 0, 35, 0.5f, 12}, {"gap", true, 2, 120, 0.5f, 18}, {"drop", false, 0, 120, 0.5f, 0},
        {"speed", true, 20, 250, 1, 80}}},
      {"beam", PieceKind::Beam, {{"length", true, 5, 3000, 1, 60}}},
      {"halfpipe", PieceKind::HalfPipe, {{"length", true, 10, 2000, 1, 120}, {"radius", true, 3, 30, 0.5f, 8}}},
      {"tube", PieceKind::Tube,
       {{"length", true, 10, 2000, 1, 120}, {"radius", true, 3, 30, 0.5f, 8}, {"spin", false, 0, 1, 1, 0}}},
      {"loop", PieceKind::Loop, {{"radius", true, 6, 40, 0.5f, 12}, {"speed", false, 20, 250, 1, 90}}},
      {"finish", PieceKind::Finish, {{"radius", false, 20, 2000, 1, 120}}},
  };
  return table;
}

// Every piece may also say its width, speed and the autopilot's lane.
const AttributeRule kCommonPieceRules[] = {
    {"width", false, 2, 60, 0.5f, 14}, {"speed", false, 20, 250, 1, 80}, {"lane", false, -20, 20, 0.5f, 0}};

// Every item takes the same attributes; what each kind makes of them is the builder's.
const AttributeRule kItemRules[] = {
    {"at", true, 0, 5000, 0.5f, 0},         {"offset", false, -40, 40, 0.5f, 0},     {"width", false, 0.5f, 60, 0.5f, 6},
    {"length", false, 0.5f, 2000, 0.5f, 40}, {"amplitude", false, -180, 180, 0.5f, 0}, {"period", false, 0.5f, 60, 0.5f, 4},
    {"phase", false, 0, 1, 0.05f, 0},       {"height", false, 0, 40, 0.5f, 0}};

const AttributeRule kCourseRules[] = {{"width", false, 2, 60, 0.5f, 14}};

struct ItemName {
  std::string_view element;
  ItemKind kind;
};
const ItemName kItems[] = {
    {"nitro", ItemKind::Nitro},         {"spikes", ItemKind::Spikes},   {"flag", ItemKind::Flag},
    {"particle", ItemKind::Particle},   {"downforce", ItemKind::DownForce}, {"upforce", ItemKind::UpForce},
    {"stunt", ItemKind::Stunt},         {"obstacle", ItemKind::Obstacle}, {"deathobstacle", ItemKind::DeathObstacle},
    {"spinner", ItemKind::Spinner},     {"ring", ItemKind::Ring},       {"rocks", ItemKind::Rocks},
    {"trees", ItemKind::Trees},         {"buildings", ItemKind::Buildings}, {"cranes", ItemKind::Cranes},
    {"stand", ItemKind::Stand},         {"boards", ItemKind::Boards},
};

// Word lists in the order of their enums' values, so a word's index is its value.
const std::string_view kMotionWords[] = {"still", "slide", "swing", "spin", "lift", "crush"};
const std::string_view kTimeWords[] = {"dawn", "noon", "sunset", "night"};
const std::string_view kGroundWords[] = {"grass", "desert", "snow", "city", "sea", "canyon"};
const std::string_view kSurfaceWords[] = {"asphalt", "stripes", "metal", "warning"};
const std::string_view kThemeWords[] = {"ramps", "impossible", "death"};

// A piece's own rules, then the common ones it does not name itself.
std::vector<AttributeRule> merged(const PieceRule& rule) {
  std::vector<AttributeRule> out = rule.own;
  for (const AttributeRule& c : kCommonPieceRules)
    if (!findRule(rule.own, c.name)) out.push_back(c);
  return out;
}

}  // namespace

std::span<const AttributeRule> pieceAttributeRules(PieceKind kind) {
  static const auto all = [] {
    std::array<std::vector<AttributeRule>, 9> out;
    for (const PieceRule& r : pieceTable()) out[std::size_t(r.kind)] = merged(r);
    return out;
  }();
  return all[std::size_t(kind)];
}

std::span<const AttributeRule> itemAttributeRules(ItemKind) { return kItemRules; }
std::span<const AttributeRule> courseAttributeRules() { return kCourseRules; }

const AttributeRule* findRule(std::span<const AttributeRule> rules, std::string_view name) {
  for (const AttributeRule& r : rules)
    if (r.name == name) return &r;
  return nullptr;
}

std::span<const std::string_view> wordsFor(std::string_view attribute) {
  if (attribute == "motion") return kMotionWords;
  if (attribute == "time") return kTimeWords;
  if (attribute == "ground") return kGroundWords;
  if (attribute == "surface") return kSurfaceWords;
  if (attribute == "theme") return kThemeWords;
  return {};
}

bool itemTakesWord(ItemKind kind, std::string_view attribute) {
  return attribute == "motion" && (kind == ItemKind::Obstacle || kind == ItemKind::DeathObstacle);
}

std::span<const PieceKind> allPieceKinds() {
  static const auto kinds = [] {
    std::vector<PieceKind> out;
    for (const PieceRule& r : pieceTable()) out.push_back(r.kind);
    return out;
  }();
  return kinds;
}

std::span<const ItemKind> allItemKinds() {
  static const auto kinds = [] {
    std::vector<ItemKind> out;
    for (const ItemName& i : kItems) out.push_back(i.kind);
    return out;
  }();
  return kinds;
}

const char* pieceKindName(PieceKind kind) {
  for (const PieceRule& r : pieceTable())
    if (r.kind == kind) return r.element.data();
  return "?";
}

const char* itemKindName(ItemKind kind) {
  for (const ItemName& i : kItems)
    if (i.kind == kind) return i.element.data();
  return "?";
}

std::optional<PieceKind> pieceKindNamed(std::string_view element) {
  for (const PieceRule& r : pieceTable())
    if (r.element == element) return r.kind;
  return std::nullopt;
}

std::optional<ItemKind> itemKindNamed(std::string_view element) {
  for (const ItemName& i : kItems)
    if (i.element == element) return i.kind;
  return std::nullopt;
}
