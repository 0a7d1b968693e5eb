// Course documents: one table per element says which attributes it takes and which it needs, so a typo
// in a file is an error with its line rather than a silently missing ramp.
#include "level/CourseFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <span>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/BoundedFile.h"
#include "level/CourseLimits.h"
#include "level/CourseRules.h"

namespace {

// Attributes whose values are words: a word's place in its list is its enum's value.
template <typename E>
std::optional<E> wordNamed(std::string_view attribute, std::string_view s) {
  const auto words = wordsFor(attribute);
  // The match is exact, letter case included. The index is cast straight to the enum, so the third
  // word becomes E(2), and the word list and the enum must be kept in the same order.
  for (std::size_t i = 0; i < words.size(); ++i)
    if (s == words[i]) return E(i);
  return std::nullopt;
}

// Joins the allowed words with commas for the error messages, so the reader of the file sees what
// would have been accepted.
std::string wordList(std::string_view attribute) {
  std::string out;
  for (std::string_view w : wordsFor(attribute)) out += (out.empty() ? "" : ", ") + std::string(w);
  return out;
}

// An error found below parseCourse. It carries a byte offset into the text; parseCourse turns that
// into a line number when it builds the message.
struct Failure {
  std::size_t offset;
  std::string what;
};

std::optional<float> parseNumber(std::string_view s) {
  float v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // The whole text must be one number: "12" passes, while "12m", " 12" and an empty value are
  // refused. from_chars also accepts "inf" and "nan", hence the finite test; a NaN would slip
  // through the range checks, since every comparison with it is false.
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

// Reads the numeric attributes of node against its rules (an attribute named skip is read elsewhere);
// the setter stores each value found.
template <typename Set>
std::optional<Failure> readAttrs(const pugi::xml_node& node, std::span<const AttributeRule> rules, Set set,
                                 std::initializer_list<std::string_view> skip = {}) {
  const std::size_t at = std::size_t(std::max<std::ptrdiff_t>(0, node.offset_debug()));
  for (const pugi::xml_attribute& a : node.attributes()) {
    if (std::find(skip.begin(), skip.end(), std::string_view(a.name())) != skip.end()) continue;
    const AttributeRule* spec = findRule(rules, a.name());
    if (!spec) return Failure{at, "<" + std::string(node.name()) + "> has no attribute '" + a.name() + "'"};
    const auto v = parseNumber(a.value());
    if (!v) return Failure{at, "bad number '" + std::string(a.value()) + "' for " + a.name()};
    // Both ends of the range are allowed. The message quotes the value as written in the file, not
    // the parsed float.
    if (*v < spec->min || *v > spec->max) {
      std::ostringstream s;
      s << a.name() << " " << a.value() << " is outside " << spec->min << " to " << spec->max;
      return Failure{at, s.str()};
    }
    set(std::string_view(a.name()), *v);
  }
  // A second pass, since the loop above sees only attributes that are present. The setter may
  // already have run when this fails, so callers must drop the half-filled result.
  for (const AttributeRule& r : rules)
    if (r.required && !node.attribute(std::string(r.name).c_str()))
      return Failure{at, "<" + std::string(node.name()) + "> needs attribute '" + std::string(r.name) + "'"};
  return std::nullopt;
}

// Fills one item from its element. Attributes that are absent leave the item's defaults in place;
// on failure the item may be partly filled and readPiece does not add it.
std::optional<Failure> readItem(const pugi::xml_node& node, std::string_view text, CourseItem& item) {
  const std::size_t at = std::size_t(std::max<std::ptrdiff_t>(0, node.offset_debug()));
  const std::optional<ItemKind> kind = itemKindNamed(node.name());
  if (!kind) return Failure{at, "unknown item <" + std::string(node.name()) + ">"};
  item.kind = *kind;
  item.line = lineOf(text, at);
  // The motion is a word, so it is read apart from the numbers.
  if (pugi::xml_attribute m = node.attribute("motion")) {
    // Whether motion is allowed depends on the kind of item. It has to be checked here because
    // readAttrs skips the name and would not report it.
    if (!itemTakesWord(*kind, "motion"))
      return Failure{at, "<" + std::string(node.name()) + "> has no attribute 'motion'"};
    const auto motion = wordNamed<Motion>("motion", m.value());
    if (!motion) return Failure{at, "unknown motion '" + std::string(m.value()) + "' (" + wordList("motion") + ")"};
    item.motion = *motion;
  }
  // The kind picks the rule table, so the same attribute can be allowed on one item and an error
  // on another. Motion is skipped because its word would fail as a number.
  return readAttrs(
      node, itemAttributeRules(*kind),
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

// Fills one piece, then its child items in file order. The first failure, in the piece or in an
// item, ends the reading.
std::optional<Failure> readPiece(const pugi::xml_node& node, std::string_view text, CoursePiece& piece) {
  const std::size_t at = std::size_t(std::max<std::ptrdiff_t>(0, node.offset_debug()));
  const std::optional<PieceKind> kind = pieceKindNamed(node.name());
  if (!kind) return Failure{at, "unknown piece <" + std::string(node.name()) + ">"};
  piece.kind = *kind;
  piece.line = lineOf(text, at);
  // Left unset when absent, which lets surfaceOf fall back to the course's surface and then the
  // theme's.
  if (pugi::xml_attribute w = node.attribute("surface")) {
    const auto surface = wordNamed<RoadSurface>("surface", w.value());
    if (!surface) return Failure{at, "unknown surface '" + std::string(w.value()) + "' (" + wordList("surface") + ")"};
    piece.surface = *surface;
  }
  if (auto f = readAttrs(node, pieceAttributeRules(*kind), [&](std::string_view name, float v) {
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
  // A minimum and maximum cannot shut out a single value between them, so a zero angle is refused
  // separately.
  if (piece.kind == PieceKind::Curve && piece.angle == 0) return Failure{at, "<curve> needs a non-zero angle"};
  for (const pugi::xml_node& child : node.children()) {
    // Text between the elements is passed over; an element with an unknown name is still an error,
    // raised by readItem.
    if (child.type() != pugi::node_element) continue;
    CourseItem item;
    if (auto f = readItem(child, text, item)) return f;
    piece.items.push_back(item);
  }
  return std::nullopt;
}

}  // namespace

// The course's own choice wins; otherwise the theme decides, with sunset for Death and noon for
// the others.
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
  // Reached only if theme holds a value outside the three cases; the switch has no default, so
  // this return covers it.
  return GroundKind::Grass;
}

// The nearest setting wins: piece, then course, then theme. In an Impossible course with no
// surface of its own, a plain piece is Metal, while a piece that names a surface keeps it.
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
  // Must come before anything that can fail, because both the error messages and the line stored
  // in each piece and item are looked up in this table.
  indexLines(text);
  CourseParseResult out;
  // Every error leaves through here, so a result never carries both a course and an error. The
  // message reads as file name, line, then the reason.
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
      const auto theme = wordNamed<CourseTheme>("theme", v);
      if (!theme) return fail(rootAt, "unknown theme '" + std::string(v) + "' (" + wordList("theme") + ")");
      course.theme = *theme;
    } else if (name == "time" || name == "ground" || name == "surface") {
      const std::string_view v = a.value();
      // Each branch below stores the looked-up word and tests it in one step. An unknown word
      // leaves the look empty, but the error return discards that course.
      bool known = true;
      if (name == "time") known = (course.look.time = wordNamed<TimeOfDay>(name, v)).has_value();
      else if (name == "ground") known = (course.look.ground = wordNamed<GroundKind>(name, v)).has_value();
      else known = (course.look.surface = wordNamed<RoadSurface>(name, v)).has_value();
      if (!known) return fail(rootAt, "unknown " + std::string(name) + " '" + std::string(v) + "' (" + wordList(name) + ")");
    } else if (name == "width") {
      const auto v = parseNumber(a.value());
      if (!v) return fail(rootAt, "bad number '" + std::string(a.value()) + "' for width");
      // Relies on the course rules keeping a row named width: the result is dereferenced without a
      // test.
      const AttributeRule& rule = *findRule(courseAttributeRules(), "width");
      if (*v < rule.min || *v > rule.max) {
        std::ostringstream s;
        s << "width " << a.value() << " is outside " << rule.min << " to " << rule.max;
        return fail(rootAt, s.str());
      }
      course.width = *v;
    } else {
      return fail(rootAt, "<course> has no attribute '" + std::string(name) + "'");
    }
  }
  // A missing name and an empty one end up the same here, and both are refused.
  if (course.name.empty()) return fail(rootAt, "<course> needs attribute 'name'");

  for (const pugi::xml_node& node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    CoursePiece piece;
    if (auto f = readPiece(node, text, piece)) return fail(f->offset, f->what);
    // Looks at the piece before this one, so a second finish is refused as well. The new piece has
    // already been read, so a mistake inside it is reported first.
    if (!course.pieces.empty() && course.pieces.back().kind == PieceKind::Finish)
      return fail(std::size_t(std::max<std::ptrdiff_t>(0, node.offset_debug())), "nothing may follow <finish>");
    course.pieces.push_back(std::move(piece));
  }
  // Also catches a course with no pieces. What is lacking has no place of its own, so the error
  // points at the end of the text.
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
