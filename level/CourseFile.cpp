// Course documents: one table per element says which attributes it takes and which it needs, so a typo
// in a file is an error with its line rather than a silently missing ramp.
#include "level/CourseFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/BoundedFile.h"
#include "level/CourseLimits.h"

namespace {

struct Attr {
  const char* name;
  bool required;
  float lo, hi;
};

struct PieceRule {
  const char* element;
  PieceKind kind;
  std::initializer_list<Attr> attrs;
};

// Ranges keep a course drivable and the layout finite; what lies outside is a typo, not a design.
const PieceRule kPieces[] = {
    {"straight", PieceKind::Straight, {{"length", true, 1, 3000}}},
    {"slope", PieceKind::Slope, {{"length", true, 10, 3000}, {"rise", true, -400, 400}}},
    {"curve", PieceKind::Curve, {{"angle", true, -360, 360}, {"radius", true, 8, 2000}, {"bank", false, -45, 45}, {"rise", false, -200, 200}}},
    {"jump", PieceKind::Jump, {{"angle", true, 0, 35}, {"gap", true, 2, 120}, {"drop", false, 0, 120}, {"speed", true, 20, 250}}},
    {"beam", PieceKind::Beam, {{"length", true, 5, 3000}}},
    {"halfpipe", PieceKind::HalfPipe, {{"length", true, 10, 2000}, {"radius", true, 3, 30}}},
    {"tube", PieceKind::Tube, {{"length", true, 10, 2000}, {"radius", true, 3, 30}, {"spin", false, 0, 1}}},
    {"loop", PieceKind::Loop, {{"radius", true, 6, 40}, {"speed", false, 20, 250}}},
    {"finish", PieceKind::Finish, {{"radius", false, 20, 2000}}},
};
// Every piece may also say its width, speed and the autopilot's lane.
const Attr kCommonPieceAttrs[] = {{"width", false, 2, 60}, {"speed", false, 20, 250}, {"lane", false, -20, 20}};

struct ItemRule {
  const char* element;
  ItemKind kind;
};
const ItemRule kItems[] = {
    {"nitro", ItemKind::Nitro},     {"spikes", ItemKind::Spikes},       {"flag", ItemKind::Flag},
    {"particle", ItemKind::Particle}, {"downforce", ItemKind::DownForce}, {"upforce", ItemKind::UpForce},
    {"stunt", ItemKind::Stunt},     {"obstacle", ItemKind::Obstacle},   {"deathobstacle", ItemKind::DeathObstacle},
    {"spinner", ItemKind::Spinner},   {"ring", ItemKind::Ring}, {"rocks", ItemKind::Rocks},         {"trees", ItemKind::Trees},
    {"buildings", ItemKind::Buildings}, {"cranes", ItemKind::Cranes},     {"stand", ItemKind::Stand},
    {"boards", ItemKind::Boards},
};
const Attr kItemAttrs[] = {{"at", true, 0, 5000},        {"offset", false, -40, 40}, {"width", false, 0.5f, 60},
                           {"length", false, 0.5f, 2000}, {"amplitude", false, -180, 180}, {"period", false, 0.5f, 60},
                           {"phase", false, 0, 1},        {"height", false, 0, 40}};

// Attributes whose values are words.
template <typename E>
struct Word {
  const char* name;
  E value;
};
const Word<Motion> kMotions[] = {{"still", Motion::Still}, {"slide", Motion::Slide}, {"swing", Motion::Swing}, {"spin", Motion::Spin}, {"lift", Motion::Lift}, {"crush", Motion::Crush}};
const Word<TimeOfDay> kTimes[] = {{"dawn", TimeOfDay::Dawn}, {"noon", TimeOfDay::Noon}, {"sunset", TimeOfDay::Sunset}, {"night", TimeOfDay::Night}};
const Word<GroundKind> kGrounds[] = {{"grass", GroundKind::Grass}, {"desert", GroundKind::Desert}, {"snow", GroundKind::Snow},
                                     {"city", GroundKind::City},   {"sea", GroundKind::Sea},       {"canyon", GroundKind::Canyon}};
const Word<RoadSurface> kSurfaces[] = {{"asphalt", RoadSurface::Asphalt}, {"stripes", RoadSurface::Stripes}, {"metal", RoadSurface::Metal},
                                       {"warning", RoadSurface::Warning}};

template <typename E, std::size_t N>
std::optional<E> wordNamed(const Word<E> (&words)[N], std::string_view s) {
  for (const Word<E>& w : words)
    if (s == w.name) return w.value;
  return std::nullopt;
}

template <typename E, std::size_t N>
std::string wordList(const Word<E> (&words)[N]) {
  std::string out;
  for (const Word<E>& w : words) out += (out.empty() ? "" : ", ") + std::string(w.name);
  return out;
}

struct Failure {
  std::size_t offset;
  std::string what;
};

std::optional<float> parseNumber(std::string_view s) {
  float v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Where each line of the text being read starts, made once per file: counting from the top for every
// piece and item would make a long course cost the square of its size.
thread_local std::vector<std::size_t> lineStarts{0};

void indexLines(std::string_view text) {
  lineStarts.assign(1, 0);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') lineStarts.push_back(i + 1);
}

int lineOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin());
}

// Reads the numeric attributes of node against the tables (an attribute named skip is read elsewhere);
// the setter stores each value found.
template <typename Set>
std::optional<Failure> readAttrs(const pugi::xml_node& node, std::initializer_list<const Attr*> tables,
                                 std::initializer_list<std::size_t> sizes, Set set, std::initializer_list<std::string_view> skip = {}) {
  auto find = [&](std::string_view name) -> const Attr* {
    auto size = sizes.begin();
    for (const Attr* table : tables) {
      for (std::size_t i = 0; i < *size; ++i)
        if (name == table[i].name) return &table[i];
      ++size;
    }
    return nullptr;
  };
  const std::size_t at = std::size_t(std::max<std::ptrdiff_t>(0, node.offset_debug()));
  for (const pugi::xml_attribute& a : node.attributes()) {
    if (std::find(skip.begin(), skip.end(), std::string_view(a.name())) != skip.end()) continue;
    const Attr* spec = find(a.name());
    if (!spec) return Failure{at, "<" + std::string(node.name()) + "> has no attribute '" + a.name() + "'"};
    const auto v = parseNumber(a.value());
    if (!v) return Failure{at, "bad number '" + std::string(a.value()) + "' for " + a.name()};
    if (*v < spec->lo || *v > spec->hi) {
      std::ostringstream s;
      s << a.name() << " " << a.value() << " is outside " << spec->lo << " to " << spec->hi;
      return Failure{at, s.str()};
    }
    set(std::string_view(a.name()), *v);
  }
  auto size = sizes.begin();
  for (const Attr* table : tables) {
    for (std::size_t i = 0; i < *size; ++i)
      if (table[i].required && !node.attribute(table[i].name))
        return Failure{at, "<" + std::string(node.name()) + "> needs attribute '" + table[i].name + "'"};
    ++size;
  }
  return std::nullopt;
}

std::optional<Failure> readItem(const pugi::xml_node& node, std::string_view text, CourseItem& item) {
  const std::size_t at = std::size_t(std::max<std::ptrdiff_t>(0, node.offset_debug()));
  const ItemRule* spec = nullptr;
  for (const ItemRule& s : kItems)
    if (std::string_view(node.name()) == s.element) spec = &s;
  if (!spec) return Failure{at, "unknown item <" + std::string(node.name()) + ">"};
  item.kind = spec->kind;
  item.line = lineOf(text, at);
  // The motion is a word, so it is read apart from the numbers.
  if (pugi::xml_attribute m = node.attribute("motion")) {
    if (spec->kind != ItemKind::Obstacle && spec->kind != ItemKind::DeathObstacle)
      return Failure{at, "<" + std::string(node.name()) + "> has no attribute 'motion'"};
    const auto motion = wordNamed(kMotions, m.value());
    if (!motion) return Failure{at, "unknown motion '" + std::string(m.value()) + "' (" + wordList(kMotions) + ")"};
    item.motion = *motion;
  }
  return readAttrs(
      node, {kItemAttrs}, {std::size(kItemAttrs)},
      [&](std::string_view name, float v) {
        if (name == "at") item.at = v;
        else if (name == "offset") item.offset = v;
        else if (name == "width") item.width = v;
        else if (name == "length") item.length = v;
        else if (name == "amplitude") item.amplitude = v;
        else if (name == "period") item.period = v;
        else if (name == "phase") item.phase = v;
        else if (name == "height") item.height = v;
      },
      {"motion"});
}

std::optional<Failure> readPiece(const pugi::xml_node& node, std::string_view text, CoursePiece& piece) {
  const std::size_t at = std::size_t(std::max<std::ptrdiff_t>(0, node.offset_debug()));
  const PieceRule* spec = nullptr;
  for (const PieceRule& s : kPieces)
    if (std::string_view(node.name()) == s.element) spec = &s;
  if (!spec) return Failure{at, "unknown piece <" + std::string(node.name()) + ">"};
  piece.kind = spec->kind;
  piece.line = lineOf(text, at);
  if (pugi::xml_attribute w = node.attribute("surface")) {
    const auto surface = wordNamed(kSurfaces, w.value());
    if (!surface) return Failure{at, "unknown surface '" + std::string(w.value()) + "' (" + wordList(kSurfaces) + ")"};
    piece.surface = *surface;
  }
  std::vector<Attr> own(spec->attrs);
  // A piece's own table wins over the common one (a jump's speed is required there).
  std::vector<Attr> common;
  for (const Attr& c : kCommonPieceAttrs)
    if (std::none_of(own.begin(), own.end(), [&](const Attr& a) { return std::string_view(a.name) == c.name; })) common.push_back(c);
  if (auto f = readAttrs(node, {own.data(), common.data()}, {own.size(), common.size()}, [&](std::string_view name, float v) {
        if (name == "length") piece.length = v;
        else if (name == "angle") piece.angle = v;
        else if (name == "radius") piece.radius = v;
        else if (name == "bank") piece.bank = v;
        else if (name == "rise") piece.rise = v;
        else if (name == "gap") piece.gap = v;
        else if (name == "drop") piece.drop = v;
        else if (name == "width") piece.width = v;
        else if (name == "speed") piece.speed = v;
        else if (name == "lane") piece.lane = v;
        else if (name == "spin") piece.spin = v != 0;
      }, {"surface"}))
    return f;
  if (piece.kind == PieceKind::Curve && piece.angle == 0) return Failure{at, "<curve> needs a non-zero angle"};
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    CourseItem item;
    if (auto f = readItem(child, text, item)) return f;
    piece.items.push_back(item);
  }
  return std::nullopt;
}

}  // namespace

const char* pieceKindName(PieceKind kind) {
  for (const PieceRule& s : kPieces)
    if (s.kind == kind) return s.element;
  return "?";
}

TimeOfDay timeOf(const CourseDef& course) {
  if (course.look.time) return *course.look.time;
  return course.theme == CourseTheme::Death ? TimeOfDay::Sunset : TimeOfDay::Noon;
}

GroundKind groundOf(const CourseDef& course) {
  if (course.look.ground) return *course.look.ground;
  switch (course.theme) {
    case CourseTheme::Ramps: return GroundKind::Grass;
    case CourseTheme::Impossible: return GroundKind::Sea;
    case CourseTheme::Death: return GroundKind::Canyon;
  }
  return GroundKind::Grass;
}

RoadSurface surfaceOf(const CourseDef& course, const CoursePiece& piece) {
  if (piece.surface) return *piece.surface;
  if (course.look.surface) return *course.look.surface;
  switch (course.theme) {
    case CourseTheme::Ramps: return RoadSurface::Asphalt;
    case CourseTheme::Impossible: return RoadSurface::Metal;
    case CourseTheme::Death: return RoadSurface::Warning;
  }
  return RoadSurface::Asphalt;
}

CourseParseResult parseCourse(std::string_view text, std::string_view fileName) {
  indexLines(text);
  CourseParseResult out;
  auto fail = [&](std::size_t offset, const std::string& what) {
    out.course.reset();
    out.error = std::string(fileName) + ":" + std::to_string(lineOf(text, offset)) + ": " + what;
    return out;
  };
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) return fail(std::size_t(std::max<std::ptrdiff_t>(0, parsed.offset)), std::string("not well-formed XML: ") + parsed.description());
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "course") return fail(std::size_t(std::max<std::ptrdiff_t>(0, root.offset_debug())), "the document is not a <course>");
  const std::size_t rootAt = std::size_t(std::max<std::ptrdiff_t>(0, root.offset_debug()));

  CourseDef course;
  for (const pugi::xml_attribute& a : root.attributes()) {
    const std::string_view name = a.name();
    if (name == "name") {
      course.name = a.value();
    } else if (name == "theme") {
      const std::string_view v = a.value();
      if (v == "ramps") course.theme = CourseTheme::Ramps;
      else if (v == "impossible") course.theme = CourseTheme::Impossible;
      else if (v == "death") course.theme = CourseTheme::Death;
      else return fail(rootAt, "unknown theme '" + std::string(v) + "' (ramps, impossible, death)");
    } else if (name == "time" || name == "ground" || name == "surface") {
      const std::string_view v = a.value();
      bool known = true;
      if (name == "time") known = (course.look.time = wordNamed(kTimes, v)).has_value();
      else if (name == "ground") known = (course.look.ground = wordNamed(kGrounds, v)).has_value();
      else known = (course.look.surface = wordNamed(kSurfaces, v)).has_value();
      if (!known) {
        const std::string list = name == "time" ? wordList(kTimes) : (name == "ground" ? wordList(kGrounds) : wordList(kSurfaces));
        return fail(rootAt, "unknown " + std::string(name) + " '" + std::string(v) + "' (" + list + ")");
      }
    } else if (name == "width") {
      const auto v = parseNumber(a.value());
      if (!v) return fail(rootAt, "bad number '" + std::string(a.value()) + "' for width");
      if (*v < 2 || *v > 60) return fail(rootAt, "width " + std::string(a.value()) + " is outside 2 to 60");
      course.width = *v;
    } else {
      return fail(rootAt, "<course> has no attribute '" + std::string(name) + "'");
    }
  }
  if (course.name.empty()) return fail(rootAt, "<course> needs attribute 'name'");

  for (const pugi::xml_node& node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    CoursePiece piece;
    if (auto f = readPiece(node, text, piece)) return fail(f->offset, f->what);
    if (!course.pieces.empty() && course.pieces.back().kind == PieceKind::Finish)
      return fail(std::size_t(std::max<std::ptrdiff_t>(0, node.offset_debug())), "nothing may follow <finish>");
    course.pieces.push_back(std::move(piece));
  }
  if (course.pieces.empty() || course.pieces.back().kind != PieceKind::Finish)
    return fail(text.size(), "the course must end with <finish/>");
  if (auto over = courseOverLimits(course)) return fail(0, *over);
  out.course = std::move(course);
  return out;
}

CourseParseResult loadCourseFile(const std::string& path) {
  const eng::FileReadResult read = eng::readBoundedFile(path, eng::FileCaps::kCourse);
  if (!read) return {std::nullopt, path + ":0: " + read.message};
  return parseCourse(*read.bytes, path);
}
