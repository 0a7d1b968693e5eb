// Edits work on the XML tree, then the whole text is read back by the course loader: an edit the loader
// would refuse is undone on the spot, so the document is always a course the game can play.
#include "editor/CourseDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/BoundedFile.h"
#include "level/CourseLimits.h"
#include "level/CourseRules.h"

namespace {

// Keeps a course as an XML tree and as the parsed course side by side, and lets edits through only
// if the loader accepts the result. An edit checks its arguments against course_, copies the tree
// as a backup, changes the live tree and ends in a reparse, mostly through commit, which puts the
// backup back on refusal. Whitespace text is parsed into nodes of its own, so inserting, moving
// and removing must also look after the blank text around an element. Files the loader refuses go
// through salvage, which keeps the leading part that still works. firstChanged_ gathers the lowest
// piece index touched until takeFirstChangedPiece collects it.
constexpr unsigned kParseFlags = pugi::parse_full | pugi::parse_ws_pcdata;
constexpr const char* kIndentStep = "  ";

// A pugi document cannot be copied by assignment, so reset makes the deep copy. Node handles
// belong to the tree they came from: edits change the original and keep the copy as backup, which
// leaves handles taken before the copy usable.
std::unique_ptr<pugi::xml_document> copyOf(const pugi::xml_document& doc) {
  auto out = std::make_unique<pugi::xml_document>();
  out->reset(doc);
  return out;
}

// Raw format adds no indentation or line breaks of its own; the layout inside <course> comes
// entirely from the blank text nodes in the tree.
std::string render(const pugi::xml_document& doc) {
  // Top-level nodes one a line: pugixml keeps no text between them.
  std::ostringstream out;
  for (const pugi::xml_node& n : doc.children()) {
    n.print(out, "", pugi::format_raw);
    out << '\n';
  }
  return out.str();
}

// Without a format argument to_chars gives the shortest text that reads back as the same float,
// whatever the locale: 0.1f becomes "0.1" and 200 becomes "200".
std::string formatNumber(float v) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

// Snapped to the rule's grain, then into its range; nullopt for a value that is not a number.
std::optional<float> bounded(const AttributeRule& rule, float v) {
  // Infinity is refused along with NaN, before the clamp could turn it into a limit.
  if (!std::isfinite(v)) return std::nullopt;
  double d = v;
  // With a step of 0.5, 3.3 becomes round(6.6) * 0.5 = 3.5. A step of 0 leaves the value as it is.
  if (rule.step > 0) d = std::round(d / rule.step) * rule.step;
  // Clamping comes last, so a limit that is off the grain still holds: with step 5 and maximum 12,
  // 13 snaps to 15 and ends at 12.
  d = std::clamp(d, double(rule.min), double(rule.max));
  return float(d);
}

// A null node has another type and gives false, so callers may pass previous_sibling() or
// last_child() without checking that it exists.
bool isBlank(const pugi::xml_node& n) {
  if (n.type() != pugi::node_pcdata) return false;
  const std::string_view v = n.value();
  return v.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Direct children only, in document order, without comments and text. Callers index the result
// with piece or item numbers from course_, which relies on tree and course being in step.
std::vector<pugi::xml_node> elements(const pugi::xml_node& parent) {
  std::vector<pugi::xml_node> out;
  for (const pugi::xml_node& n : parent.children())
    if (n.type() == pugi::node_element) out.push_back(n);
  return out;
}

// The indentation of a node: what follows the last line break of the blank text before it.
std::string indentOf(const pugi::xml_node& n, const std::string& fallback) {
  const pugi::xml_node before = n.previous_sibling();
  if (!isBlank(before)) return fallback;
  const std::string_view v = before.value();
  // The last line break counts, so blank text holding an empty line and then four spaces still
  // gives four spaces.
  const std::size_t nl = v.rfind('\n');
  return nl == std::string_view::npos ? fallback : std::string(v.substr(nl + 1));
}

// Removes a node with the blank text that leads up to it.
void removeWithIndent(pugi::xml_node n) {
  pugi::xml_node parent = n.parent();
  // Leaving the blank text behind would keep an empty line where the node stood. The parent is
  // fetched first because a removed node can no longer give it.
  if (const pugi::xml_node before = n.previous_sibling(); isBlank(before)) parent.remove_child(before);
  parent.remove_child(n);
}

// Puts a new line and indent between node and the next element, so an inserted element sits on a line
// of its own.
void lineBreakAfter(pugi::xml_node parent, pugi::xml_node node, const std::string& indent) {
  parent.insert_child_after(pugi::node_pcdata, node).set_value(("\n" + indent).c_str());
}

// Compares field by field and exactly, floats included. A field added to CoursePiece or CourseItem
// has to be added here too, or replaceWith will not notice a change in it.
bool samePiece(const CoursePiece& a, const CoursePiece& b) {
  auto sameItem = [](const CourseItem& x, const CourseItem& y) {
    return x.kind == y.kind && x.at == y.at && x.offset == y.offset && x.width == y.width && x.length == y.length &&
           x.motion == y.motion && x.amplitude == y.amplitude && x.period == y.period && x.phase == y.phase &&
           x.height == y.height;
  };
  return a.kind == b.kind && a.length == b.length && a.angle == b.angle && a.radius == b.radius && a.bank == b.bank &&
         a.rise == b.rise && a.gap == b.gap && a.drop == b.drop && a.width == b.width && a.speed == b.speed &&
         a.lane == b.lane && a.spin == b.spin && a.surface == b.surface &&
         std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), sameItem);
}

// The folder and extension go: "tracks/loop.xml" gives "loop".
std::string stemOf(std::string_view fileName) {
  std::string stem = std::filesystem::path(std::string(fileName)).stem().string();
  return stem.empty() ? "Course" : stem;
}

}  // namespace

// Starts with an empty tree rather than a null one; there is no course in it until blank or
// fromText fills it.
CourseDocument::CourseDocument() : xml_(std::make_unique<pugi::xml_document>()) {}
CourseDocument::~CourseDocument() = default;
CourseDocument::CourseDocument(const CourseDocument& o) : xml_(copyOf(*o.xml_)), course_(o.course_), firstChanged_(o.firstChanged_) {}
CourseDocument& CourseDocument::operator=(const CourseDocument& o) {
  if (this != &o) {
    xml_ = copyOf(*o.xml_);
    course_ = o.course_;
    firstChanged_ = o.firstChanged_;
  }
  return *this;
}
// Moving takes the tree away and leaves xml_ null in the source, which may then only be assigned
// to or destroyed.
CourseDocument::CourseDocument(CourseDocument&&) noexcept = default;
CourseDocument& CourseDocument::operator=(CourseDocument&&) noexcept = default;

CourseDocument CourseDocument::blank(std::string name) {
  if (name.empty()) name = "New course";
  CourseDocument d;
  pugi::xml_node decl = d.xml_->append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  pugi::xml_node root = d.xml_->append_child("course");
  root.append_attribute("name") = name.c_str();
  root.append_attribute("theme") = "ramps";
  // The blank text nodes are the line breaks and indents of the saved file; without them raw
  // output would put the whole course on one line.
  root.append_child(pugi::node_pcdata).set_value("\n  ");
  root.append_child("straight").append_attribute("length") = "200";
  root.append_child(pugi::node_pcdata).set_value("\n  ");
  root.append_child("finish");
  root.append_child(pugi::node_pcdata).set_value("\n");
  d.reparse();
  // A new document counts as changed from its first piece on.
  d.firstChanged_ = 0;
  return d;
}

CourseOpenResult CourseDocument::open(const std::filesystem::path& file) {
  const eng::FileReadResult read = eng::readBoundedFile(file, eng::FileCaps::kCourse);
  // A file that cannot be read still yields a usable document, a blank course named after the
  // file, with the reason in the error.
  if (!read) return {blank(stemOf(file.string())), file.string() + ":0: " + read.message};
  return fromText(*read.bytes, file.string());
}

CourseOpenResult CourseDocument::fromText(std::string_view text, std::string_view fileName) {
  CourseOpenResult out;
  // The loader reads the original text first, so its error refers to the file as written and not
  // to the tree's rendering of it.
  const CourseParseResult whole = parseCourse(text, fileName);
  out.error = whole.error;
  CourseDocument& d = out.document;
  // Comments, the declaration and the layout are kept where pugixml reads them; a declaration it cannot
  // read (the loader skips it) must not cost the rest, so the tree is read again without one, and the
  // tree that got further is kept: up to a fault in the XML itself for a damaged file.
  const pugi::xml_parse_result full = d.xml_->load_buffer(text.data(), text.size(), kParseFlags);
  if (!full) {
    auto plain = std::make_unique<pugi::xml_document>();
    // With these flags off pugixml skips such nodes instead of building them, so a tree taken from
    // this pass is saved without its declaration. Comments and blank text stay.
    const pugi::xml_parse_result p = plain->load_buffer(text.data(), text.size(), kParseFlags & ~(pugi::parse_declaration | pugi::parse_pi | pugi::parse_doctype));
    if (p || p.offset > full.offset) d.xml_ = std::move(plain);
  }
  // Two readings must succeed: the file's own text, and the text rendered from the tree, since
  // that is what later edits and saving work with.
  if (whole.course && d.reparse()) {
    d.firstChanged_ = 0;
    return out;
  }
  // Reached with an empty error when the loader took the original text but not the rendered one.
  if (out.error.empty()) out.error = std::string(fileName) + ":1: the file cannot be kept as it is written; what could be read is kept";
  d.salvage(stemOf(fileName));
  return out;
}

void CourseDocument::salvage(const std::string& fallbackName) {
  // An empty tree gives a null root whose name is "", so it takes the blank course path as well.
  pugi::xml_node root = xml_->document_element();
  if (std::string_view(root.name()) != "course") {
    *this = blank(fallbackName);
    return;
  }
  // Attributes of <course> the loader refuses go; a missing name is the file's.
  auto acceptedAlone = [](const pugi::xml_node& courseRoot, const pugi::xml_node* piece) {
    // Builds a tiny course around the part under test, with a stand-by name and a finish where
    // they are missing, so that neither of those can be the reason for a refusal.
    pugi::xml_document probe;
    pugi::xml_node r = probe.append_child("course");
    for (const pugi::xml_attribute& a : courseRoot.attributes()) r.append_attribute(a.name()) = a.value();
    if (!r.attribute("name")) r.append_attribute("name") = "probe";
    if (piece) r.append_copy(*piece);
    if (!piece || std::string_view(piece->name()) != "finish") r.append_child("finish");
    std::ostringstream s;
    probe.save(s, "", pugi::format_raw);
    return parseCourse(s.str(), "probe").course.has_value();
  };
  for (pugi::xml_attribute a = root.first_attribute(); a;) {
    // The successor is taken before the attribute may be removed, as it could not be reached from
    // it afterwards.
    pugi::xml_attribute next = a.next_attribute();
    pugi::xml_document probe;
    pugi::xml_node r = probe.append_child("course");
    r.append_attribute(a.name()) = a.value();
    // r holds just this one attribute, so one bad attribute does not take the good ones with it.
    if (!acceptedAlone(r, nullptr)) root.remove_attribute(a);
    a = next;
  }
  if (!root.attribute("name") || std::string_view(root.attribute("name").value()).empty()) {
    root.remove_attribute("name");
    root.prepend_attribute("name") = fallbackName.c_str();
  }
  // The pieces up to the first the loader refuses; nothing after it.
  bool cut = false;
  bool finished = false;
  for (pugi::xml_node n = root.first_child(); n;) {
    pugi::xml_node next = n.next_sibling();
    if (n.type() == pugi::node_element) {
      // Each piece is tried alone with the cleaned course attributes. Once one is refused, or an
      // element follows the finish, cut stays set for the rest of the loop.
      if (!cut && (finished || !acceptedAlone(root, &n))) cut = true;
      if (!cut && std::string_view(n.name()) == "finish") finished = true;
    }
    // Comments after the cut stay; elements and blank text go.
    if (cut && (n.type() == pugi::node_element || isBlank(n))) removeWithIndent(n);
    n = next;
  }
  if (!finished) {
    pugi::xml_node last = root.last_child();
    const std::string indent = last ? indentOf(last, kIndentStep) : kIndentStep;
    // Trailing blank text goes first, otherwise the finish would follow an empty or stray indented
    // line.
    if (isBlank(last)) root.remove_child(last);
    root.append_child(pugi::node_pcdata).set_value(("\n" + indent).c_str());
    root.append_child("finish");
    root.append_child(pugi::node_pcdata).set_value("\n");
  }
  // A course over the caps keeps its first pieces.
  while (!reparse()) {
    // Each round drops the piece just before the finish and reads the whole course again: of five
    // pieces, index 3 goes. With only one element left there is nothing to give up, and the blank
    // course takes over.
    std::vector<pugi::xml_node> pieces = elements(root);
    if (pieces.size() < 2) {
      *this = blank(fallbackName);
      return;
    }
    removeWithIndent(pieces[pieces.size() - 2]);
  }
  firstChanged_ = 0;
}

// Made from the tree, not from course_, so comments and layout survive editing.
std::string CourseDocument::text() const { return render(*xml_); }

// course_ is replaced only on success. After a refusal it still describes the tree from before the
// edit, which is what lets commit restore the tree alone.
bool CourseDocument::reparse() {
  CourseParseResult parsed = parseCourse(text(), course_.name.empty() ? "course" : course_.name);
  if (!parsed.course) return false;
  course_ = std::move(*parsed.course);
  return true;
}

// Call it after changing xml_, with the copy taken before the change. On refusal the edited tree
// is destroyed, so node handles into it must not be used after a false result.
bool CourseDocument::commit(std::unique_ptr<pugi::xml_document> before, std::size_t firstChanged) {
  if (!reparse()) {
    xml_ = std::move(before);
    return false;
  }
  markChanged(firstChanged);
  return true;
}

// Keeps the lowest index until it is collected: 4, then 2, then 6 leaves 2.
void CourseDocument::markChanged(std::size_t piece) { firstChanged_ = std::min(firstChanged_.value_or(piece), piece); }

pugi::xml_node CourseDocument::root() const { return xml_->document_element(); }

// Counts elements only, since comments and blank text sit between the pieces. Past the end it
// returns a null node.
pugi::xml_node CourseDocument::pieceNode(std::size_t index) const {
  std::size_t i = 0;
  for (const pugi::xml_node& n : root().children())
    if (n.type() == pugi::node_element && i++ == index) return n;
  return {};
}

bool CourseDocument::insertPiece(std::size_t index, PieceKind kind) {
  // The finish's own index is allowed and inserts just before it: with three pieces, index 2 works
  // and 3 is refused. The finish therefore stays last.
  if (kind == PieceKind::Finish || index + 1 > pieceCount()) return false;
  auto before = copyOf(*xml_);
  pugi::xml_node target = pieceNode(index);
  pugi::xml_node r = root();
  // The new piece lands behind the blank text that led up to the target and takes over its indent;
  // lineBreakAfter then gives the target a new line.
  pugi::xml_node piece = r.insert_child_before(pieceKindName(kind), target);
  // Only required attributes are written, with the rule's fallback value; optional ones stay out
  // of the file.
  for (const AttributeRule& rule : pieceAttributeRules(kind))
    if (rule.required) piece.append_attribute(std::string(rule.name).c_str()) = formatNumber(rule.fallback).c_str();
  lineBreakAfter(r, piece, indentOf(target, kIndentStep));
  return commit(std::move(before), index);
}

bool CourseDocument::insertItem(std::size_t pieceIndex, ItemKind kind, float at) {
  if (pieceIndex >= pieceCount()) return false;
  // The result is used without a test, so the rules of each item kind must contain "at".
  const AttributeRule* atRule = findRule(itemAttributeRules(kind), "at");
  const auto where = bounded(*atRule, at);
  if (!where) return false;
  auto before = copyOf(*xml_);
  pugi::xml_node piece = pieceNode(pieceIndex);
  const std::string pieceIndent = indentOf(piece, kIndentStep);
  const std::vector<pugi::xml_node> items = elements(piece);
  pugi::xml_node item;
  if (items.empty()) {
    // A self-closed piece opens: the item on its own line, the closing tag back at the piece's indent.
    for (pugi::xml_node n = piece.first_child(); n;) {
      pugi::xml_node next = n.next_sibling();
      if (isBlank(n)) piece.remove_child(n);
      n = next;
    }
    piece.append_child(pugi::node_pcdata).set_value(("\n" + pieceIndent + kIndentStep).c_str());
    item = piece.append_child(itemKindName(kind));
    piece.append_child(pugi::node_pcdata).set_value(("\n" + pieceIndent).c_str());
  } else {
    // The new item goes after the last one whatever its "at" is, so the indices of the existing
    // items do not shift. Its indent is copied from that last item.
    const std::string indent = indentOf(items.back(), pieceIndent + kIndentStep);
    pugi::xml_node gap = piece.insert_child_after(pugi::node_pcdata, items.back());
    gap.set_value(("\n" + indent).c_str());
    item = piece.insert_child_after(itemKindName(kind), gap);
  }
  item.append_attribute("at") = formatNumber(*where).c_str();
  return commit(std::move(before), pieceIndex);
}

bool CourseDocument::removePiece(std::size_t index) {
  // The last index is the finish, which cannot be removed: with four pieces, 3 is refused.
  if (index + 1 >= pieceCount()) return false;
  auto before = copyOf(*xml_);
  removeWithIndent(pieceNode(index));
  return commit(std::move(before), index);
}

bool CourseDocument::removeItem(std::size_t pieceIndex, std::size_t itemIndex) {
  // The index is checked against course_ but used on the tree's elements below, which works
  // because each accepted edit reads course_ back from the tree.
  if (pieceIndex >= pieceCount() || itemIndex >= course_.pieces[pieceIndex].items.size()) return false;
  auto before = copyOf(*xml_);
  pugi::xml_node piece = pieceNode(pieceIndex);
  removeWithIndent(elements(piece)[itemIndex]);
  // A piece left with only blank text closes itself again.
  if (elements(piece).empty() && std::all_of(piece.children().begin(), piece.children().end(), isBlank))
    while (piece.first_child()) piece.remove_child(piece.first_child());
  return commit(std::move(before), pieceIndex);
}

bool CourseDocument::movePiece(std::size_t from, std::size_t to) {
  const std::size_t last = pieceCount() - 1;  // the finish stays where it is
  if (from >= last || to >= last || from == to) return false;
  auto before = copyOf(*xml_);
  pugi::xml_node r = root();
  pugi::xml_node moving = pieceNode(from);
  // The index to is where the piece ends up. Moving down needs the node one further on, because
  // the piece's own departure shifts the others up: for A B C D finish, 1 to 3 inserts B before
  // the finish and gives A C D B.
  pugi::xml_node target = pieceNode(to < from ? to : to + 1);
  const std::string indent = indentOf(target, kIndentStep);
  // The moved piece uses the blank text already in front of the target, so its old lead would only
  // leave an empty line behind.
  if (const pugi::xml_node lead = moving.previous_sibling(); isBlank(lead)) r.remove_child(lead);
  pugi::xml_node moved = r.insert_move_before(moving, target);
  lineBreakAfter(r, moved, indent);
  return commit(std::move(before), std::min(from, to));
}

bool CourseDocument::duplicatePiece(std::size_t index) {
  if (index + 1 >= pieceCount()) return false;
  auto before = copyOf(*xml_);
  pugi::xml_node r = root();
  pugi::xml_node original = pieceNode(index);
  pugi::xml_node copy = r.insert_copy_after(original, original);
  // The break goes between original and copy; the blank text that followed the original now
  // follows the copy.
  lineBreakAfter(r, original, indentOf(original, kIndentStep));
  (void)copy;
  // The original is untouched, so the change starts with the copy at index + 1.
  return commit(std::move(before), index + 1);
}

// Shared by the piece, item and course setters. A value out of range is pulled into it rather than
// refused; false means no such rule, a value that is not finite, or a refusal by the loader.
bool CourseDocument::setNumber(pugi::xml_node node, std::span<const AttributeRule> rules, std::string_view attribute,
                               float value, std::size_t firstChanged) {
  const AttributeRule* rule = findRule(rules, attribute);
  if (!rule) return false;
  const auto v = bounded(*rule, value);
  if (!v) return false;
  // The node handle came in before this copy and points into the live tree, which is the one
  // edited; swapping the roles would write to the backup.
  auto before = copyOf(*xml_);
  const std::string name(attribute);
  pugi::xml_attribute a = node.attribute(name.c_str());
  if (!a) a = node.append_attribute(name.c_str());
  a.set_value(formatNumber(*v).c_str());
  return commit(std::move(before), firstChanged);
}

bool CourseDocument::setPieceValue(std::size_t piece, std::string_view attribute, float value) {
  if (piece >= pieceCount()) return false;
  return setNumber(pieceNode(piece), pieceAttributeRules(course_.pieces[piece].kind), attribute, value, piece);
}

bool CourseDocument::clearPieceValue(std::size_t piece, std::string_view attribute) {
  if (piece >= pieceCount()) return false;
  const AttributeRule* rule = findRule(pieceAttributeRules(course_.pieces[piece].kind), attribute);
  pugi::xml_node node = pieceNode(piece);
  const std::string name(attribute);
  // Required attributes cannot be cleared, and clearing an absent one returns false without
  // marking a change.
  if (!rule || rule->required || !node.attribute(name.c_str())) return false;
  auto before = copyOf(*xml_);
  node.remove_attribute(name.c_str());
  return commit(std::move(before), piece);
}

bool CourseDocument::setItemValue(std::size_t piece, std::size_t item, std::string_view attribute, float value) {
  if (piece >= pieceCount() || item >= course_.pieces[piece].items.size()) return false;
  const ItemKind kind = course_.pieces[piece].items[item].kind;
  return setNumber(elements(pieceNode(piece))[item], itemAttributeRules(kind), attribute, value, piece);
}

// Decides where a word attribute may stand, and a null node means nowhere. Without a piece it is
// the course element, for four attributes; a piece takes only "surface"; an item takes what
// itemTakesWord allows. An item without a piece is refused.
pugi::xml_node CourseDocument::wordNode(std::optional<std::size_t> piece, std::optional<std::size_t> item,
                                        std::string_view attribute) const {
  if (!piece) {
    if (item || (attribute != "theme" && attribute != "time" && attribute != "ground" && attribute != "surface")) return {};
    return root();
  }
  if (*piece >= pieceCount()) return {};
  if (!item) return attribute == "surface" ? pieceNode(*piece) : pugi::xml_node();
  if (*item >= course_.pieces[*piece].items.size() || !itemTakesWord(course_.pieces[*piece].items[*item].kind, attribute)) return {};
  return elements(pieceNode(*piece))[*item];
}

bool CourseDocument::setWord(std::optional<std::size_t> piece, std::optional<std::size_t> item, std::string_view attribute,
                             std::string_view word) {
  const auto words = wordsFor(attribute);
  // The word must match a listed one exactly; unlike numbers, nothing is adjusted to fit.
  if (std::find(words.begin(), words.end(), word) == words.end()) return false;
  pugi::xml_node node = wordNode(piece, item, attribute);
  if (!node) return false;
  auto before = copyOf(*xml_);
  const std::string name(attribute);
  pugi::xml_attribute a = node.attribute(name.c_str());
  if (!a) a = node.append_attribute(name.c_str());
  a.set_value(std::string(word).c_str());
  // A word on the course itself has no piece index and counts as a change from piece 0.
  return commit(std::move(before), piece.value_or(0));
}

bool CourseDocument::clearWord(std::optional<std::size_t> piece, std::optional<std::size_t> item, std::string_view attribute) {
  pugi::xml_node node = wordNode(piece, item, attribute);
  const std::string name(attribute);
  if (!node || !node.attribute(name.c_str())) return false;
  auto before = copyOf(*xml_);
  node.remove_attribute(name.c_str());
  return commit(std::move(before), piece.value_or(0));
}

bool CourseDocument::setCourseValue(std::string_view attribute, float value) {
  // A course-wide number can affect each piece, so the change is marked from 0.
  return setNumber(root(), courseAttributeRules(), attribute, value, 0);
}

bool CourseDocument::rename(std::string name) {
  if (name.empty() || name == course_.name) return false;
  auto before = copyOf(*xml_);
  pugi::xml_node r = root();
  pugi::xml_attribute a = r.attribute("name");
  if (!a) a = r.prepend_attribute("name");
  a.set_value(name.c_str());
  // Does the work of commit without markChanged, because a new name alters no piece.
  if (!reparse()) {
    xml_ = std::move(before);
    return false;
  }
  return true;
}

// Compares the parsed courses, not the XML, so a difference only in comments, layout or name marks
// nothing. Width, theme and look apply to the whole course and count from piece 0.
void CourseDocument::replaceWith(CourseDocument other) {
  const CourseDef& a = course_;
  const CourseDef& b = other.course_;
  std::optional<std::size_t> first;
  if (a.width != b.width || a.theme != b.theme || a.look.time != b.look.time || a.look.ground != b.look.ground ||
      a.look.surface != b.look.surface) {
    first = 0;
  } else {
    const std::size_t n = std::min(a.pieces.size(), b.pieces.size());
    for (std::size_t i = 0; i < n && !first; ++i)
      if (!samePiece(a.pieces[i], b.pieces[i])) first = i;
    // Reached when one list is the beginning of the other; the change then starts where the
    // shorter one ends.
    if (!first && a.pieces.size() != b.pieces.size()) first = n;
  }
  // The move below overwrites firstChanged_ with the other document's, so a change not yet
  // collected here is saved and put back. The comparison has to be finished by then, as a and b
  // refer to the courses being moved.
  std::optional<std::size_t> pending = firstChanged_;
  *this = std::move(other);
  firstChanged_ = pending;
  if (first) markChanged(*first);
}

// Reading also clears it: a second call gives nullopt until another change is marked.
std::optional<std::size_t> CourseDocument::takeFirstChangedPiece() { return std::exchange(firstChanged_, std::nullopt); }
