// Vehicles file reader. Every attribute is named and range-checked, and a fault names the line it is
// on, as the course files do.
#include "scenes/VehicleData.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace {
// Turns the XML vehicles file into two tables: driving figures and body plan per kind, read
// through kindData(), and size and colours per showroom model, kept in vehicleTable().
// loadVehicleData() parses the text, passes each element to a row function built on RowReader, and
// gathers the results in local arrays. A bad value throws a Fault, which is caught there and
// returned as text. The shared tables are assigned only once every kind and every model has had
// its row, so a failed load leaves both as they were.
constexpr int kKinds = int(VehicleKind::Bike) + 1;
// Indexed by the enum's value, so the names must keep the order of VehicleKind. Bike must stay its
// last enumerator: kKinds is 14 + 1 = 15.
constexpr const char* kKindNames[kKinds] = {"hatchback", "sedan", "taxi",  "police", "sports",  "muscle",  "jeep", "pickup",
                                            "van",       "truck", "bus",   "buggy",  "formula", "monster", "bike"};

// The rows start with KindData's own defaults, which is what callers get before the first
// successful load.
std::array<KindData, kKinds>& table() {
  static std::array<KindData, kKinds> rows{};
  return rows;
}

// The text carries its "file:line: " prefix from the throw, so the catcher can return it
// unchanged.
struct Fault {
  std::string text;
};

// Reads the attributes of one element. Each reader notes its name in seen_ even when the attribute
// is absent, and noOthers() compares the element against that list, so it has to be called last.
// An absent optional attribute leaves the output untouched, which keeps the default of the struct
// being filled.
class RowReader {
 public:
  RowReader(const pugi::xml_node& node, std::string where) : node_(node), where_(std::move(where)) {}

  void number(const char* name, float lo, float hi, float& out, bool required) {
    seen_.push_back(name);
    const pugi::xml_attribute a = node_.attribute(name);
    if (!a) {
      if (required) throw Fault{where_ + "missing attribute " + name};
      return;
    }
    const char* text = a.value();
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // An empty value leaves end at text, and "12x" leaves it at the x. strtof also accepts "nan"
    // and "inf"; NaN must be refused here because both range comparisons below would be false for
    // it.
    if (end == text || *end != '\0' || !std::isfinite(v)) throw Fault{where_ + name + "=\"" + text + "\" is not a number"};
    if (v < lo || v > hi) {
      std::ostringstream s;
      s << where_ << name << "=\"" << text << "\" is outside " << lo << " to " << hi;
      throw Fault{s.str()};
    }
    out = v;
  }
  // Looks for the attribute again after number(), since a v of 0 could be either a given zero or
  // an absent value. An empty result lets vehicleTuning() keep the CarSettings default.
  void optional(const char* name, float lo, float hi, std::optional<float>& out) {
    float v = 0;
    number(name, lo, hi, v, false);
    if (node_.attribute(name)) out = v;
  }
  void flag(const char* name, bool& out) {
    seen_.push_back(name);
    const pugi::xml_attribute a = node_.attribute(name);
    if (!a) return;
    const std::string v = a.value();
    if (v != "true" && v != "false") throw Fault{where_ + name + "=\"" + v + "\" must be true or false"};
    out = v == "true";
  }
  void colour(const char* name, eng::Vec4& out) {
    seen_.push_back(name);
    const pugi::xml_attribute a = node_.attribute(name);
    if (!a) throw Fault{where_ + "missing attribute " + name};
    std::istringstream in(a.value());
    float c[3];
    for (float& v : c)
      if (!(in >> v) || !std::isfinite(v) || v < 0 || v > 1) throw Fault{where_ + name + "=\"" + a.value() + "\" must be three numbers 0 to 1"};
    // A fourth item, as in "0.1 0.2 0.3 1", is a fault: alpha is not read from the file but set to
    // 1.
    if (std::string rest; in >> rest) throw Fault{where_ + name + "=\"" + a.value() + "\" must be three numbers 0 to 1"};
    out = {c[0], c[1], c[2], 1};
  }
  /// An attribute read elsewhere.
  void allow(const char* name) { seen_.push_back(name); }
  void yFrom(ExhaustPoint::From& out) {
    seen_.push_back("yFrom");
    const pugi::xml_attribute a = node_.attribute("yFrom");
    if (!a) return;
    const std::string v = a.value();
    if (v == "frame") out = ExhaustPoint::From::Frame;
    else if (v == "underside") out = ExhaustPoint::From::Underside;
    else if (v == "bodyTop") out = ExhaustPoint::From::BodyTop;
    else throw Fault{where_ + "yFrom=\"" + v + "\" must be frame, underside or bodyTop"};
  }
  void drive(cars::DriveType& out) {
    seen_.push_back("drive");
    // A missing attribute reads as an empty string and ends in the last branch, which makes drive
    // required without a check of its own.
    const std::string v = node_.attribute("drive").value();
    if (v == "front") out = cars::DriveType::Front;
    else if (v == "rear") out = cars::DriveType::Rear;
    else if (v == "all") out = cars::DriveType::All;
    else throw Fault{where_ + "drive=\"" + v + "\" must be front, rear or all"};
  }
  /// A misspelt attribute would silently keep a default: it is a fault instead.
  void noOthers(const char* key = "name") const {
    // The key is the attribute the caller picked the row by, so no reader has noted it: name for a
    // kind, kind for an exhaust, model for a vehicle.
    for (const pugi::xml_attribute& a : node_.attributes()) {
      const std::string n = a.name();
      if (n == key) continue;
      bool known = false;
      for (const std::string& s : seen_) known = known || s == n;
      if (!known) throw Fault{where_ + "unknown attribute " + n};
    }
  }

 private:
  pugi::xml_node node_;
  std::string where_;
  std::vector<std::string> seen_;
};

KindData readKind(const pugi::xml_node& node, const std::string& where) {
  KindData k;
  RowReader r(node, where);
  r.number("mass", 100, 20000, k.mass, true);
  r.number("torque", 10, 5000, k.torque, true);
  r.number("topSpeed", 20, 500, k.topSpeed, true);
  r.number("grip", 0.1f, 5, k.grip, true);
  r.number("spring", 1000, 500000, k.spring, true);
  r.number("damper", 100, 100000, k.damper, true);
  r.number("steer", 5, 60, k.steer, true);
  r.number("suspension", 0.05f, 1.5f, k.suspension, true);
  r.drive(k.drive);
  // Figures left out here stay empty rather than zero, so zero remains a usable setting where the
  // range allows it.
  r.optional("finalDrive", 1, 10, k.finalDrive);
  r.optional("steerRise", 0.01f, 2, k.steerRise);
  r.optional("steerReturn", 0.01f, 2, k.steerReturn);
  r.optional("yawDamping", 0, 50, k.yawDamping);
  r.optional("corneringGrip", 0, 2, k.corneringGrip);
  r.optional("selfAlign", 0, 5, k.selfAlign);
  r.optional("airPitchHold", 0, 50, k.airPitchHold);
  BodyPlan& p = k.plan;
  // These share one range and are all optional, so they go through pointers into k.plan. Spelling
  // out the first pair gives the list its element type; the rest convert to it.
  for (auto [name, field] : {std::pair{"noseDrop", &p.noseDrop}, {"noseRun", &p.noseRun}, {"tailDrop", &p.tailDrop},
                             {"tailRun", &p.tailRun}, {"corner", &p.corner}, {"chamfer", &p.chamfer}, {"rake", &p.rake},
                             {"rearRake", &p.rearRake}, {"tumble", &p.tumble}})
    r.number(name, 0, 5, *field, false);
  r.flag("fenders", p.fenders);
  r.number("widthShare", 0.3f, 1.2f, p.widthShare, false);
  r.noOthers();
  return k;
}

ExhaustPoint readExhaust(const pugi::xml_node& node, const std::string& where) {
  ExhaustPoint e;
  RowReader r(node, where);
  r.number("x", -10, 10, e.x, false);
  r.number("xOfWidth", -1, 1, e.xOfWidth, false);
  r.number("y", -10, 10, e.y, false);
  r.yFrom(e.yFrom);
  r.number("z", -10, 10, e.z, false);
  r.number("zOfLength", -1, 1, e.zOfLength, false);
  r.noOthers("kind");
  return e;
}

// Expects model and kind to be set in d already. Only the two colours are required; sizes and
// flags left out keep the VehicleDef defaults.
void readVehicle(const pugi::xml_node& node, const std::string& where, VehicleDef& d) {
  RowReader r(node, where);
  r.colour("body", d.body);
  r.colour("trim", d.trim);
  r.number("length", 1, 20, d.length, false);
  r.number("width", 0.3f, 4, d.width, false);
  r.number("bodyHeight", 0.1f, 3, d.bodyHeight, false);
  r.number("cabinHeight", 0, 3, d.cabinHeight, false);
  r.number("cabinShare", 0, 1, d.cabinShare, false);
  r.number("cabinBack", -1, 1, d.cabinBack, false);
  r.number("wheelRadius", 0.1f, 1.5f, d.wheelRadius, false);
  r.number("wheelWidth", 0.05f, 1, d.wheelWidth, false);
  r.number("tierPrice", 0, 15000, d.tierPrice, false);
  r.flag("spoiler", d.spoiler);
  r.flag("stripe", d.stripe);
  // loadVehicleData() has already compared this attribute with the showroom; without this line
  // noOthers() would refuse it.
  r.allow("kind");
  r.noOthers("model");
}

// Returns kKinds when nothing matches, including for the empty string of a missing attribute, so
// callers must test for it before indexing. The match is case-sensitive.
int kindIndex(const std::string& kind) {
  int k = 0;
  while (k < kKinds && kind != kKindNames[k]) ++k;
  return k;
}

int lineOf(const std::string& text, std::ptrdiff_t offset) {
  int line = 1;
  for (std::ptrdiff_t i = 0; i < offset && i < std::ptrdiff_t(text.size()); ++i) line += text[std::size_t(i)] == '\n';
  return line;
}
}  // namespace

std::string loadVehicleData(const std::filesystem::path& file) {
  const std::string name = file.string();
  // Binary mode keeps the bytes as they are on disk, and load_buffer() parses a copy, so the
  // parser's offsets still fit text when lineOf() counts in it.
  std::ifstream in(file, std::ios::binary);
  if (!in) return name + ": cannot be read";
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) return name + ":" + std::to_string(lineOf(text, parsed.offset)) + ": " + parsed.description();
  const pugi::xml_node root = doc.child("vehicles");
  if (!root) return name + ":1: no <vehicles> element";

  std::array<KindData, kKinds> rows{};
  // A row left at its defaults looks like one that was read, so arrivals are recorded separately,
  // both to refuse duplicates and to find gaps.
  std::array<bool, kKinds> found{};
  std::array<std::vector<ExhaustPoint>, kKinds> exhausts{};
  std::array<VehicleDef, kVehicleCount> vehicles{};
  std::array<bool, kVehicleCount> seenVehicle{};
  try {
    for (const pugi::xml_node& node : root.children()) {
      // Stray text between elements is a child node too, and is passed over.
      if (node.type() != pugi::node_element) continue;
      const std::string where = name + ":" + std::to_string(lineOf(text, node.offset_debug())) + ": ";
      const std::string element = node.name();
      // A kind may have several exhaust elements, placed before or after its own row, so they are
      // collected apart and joined at the end.
      if (element == "exhaust") {
        const std::string kind = node.attribute("kind").value();
        const int k = kindIndex(kind);
        if (k == kKinds) throw Fault{where + "unknown kind \"" + kind + "\""};
        exhausts[std::size_t(k)].push_back(readExhaust(node, where));
        continue;
      }
      if (element == "vehicle") {
        const std::string model = node.attribute("model").value();
        std::size_t v = 0;
        while (v < vehicles.size() && model != vehicleDefs()[v].model) ++v;
        if (v == vehicles.size()) throw Fault{where + "unknown model \"" + model + "\""};
        if (seenVehicle[v]) throw Fault{where + "model \"" + model + "\" appears twice"};
        // The kind in the file is only a cross-check: a different or missing one is a fault, never
        // a change of the vehicle's kind.
        const char* kind = kKindNames[int(vehicleDefs()[v].kind)];
        if (std::string(node.attribute("kind").value()) != kind) throw Fault{where + "the " + model + " is a " + kind};
        VehicleDef& d = vehicles[v];
        // Copied from the table in use, not from the XML, because model is a bare pointer and must
        // outlive doc. Without it the new table would have no names for the next load to match.
        d.model = vehicleDefs()[v].model;
        d.kind = vehicleDefs()[v].kind;
        readVehicle(node, where, d);
        seenVehicle[v] = true;
        continue;
      }
      if (element != "kind") throw Fault{where + "unknown element <" + element + ">"};
      const std::string kind = node.attribute("name").value();
      const int k = kindIndex(kind);
      if (k == kKinds) throw Fault{where + "unknown kind \"" + kind + "\""};
      if (found[std::size_t(k)]) throw Fault{where + "kind \"" + kind + "\" appears twice"};
      rows[std::size_t(k)] = readKind(node, where);
      found[std::size_t(k)] = true;
    }
  } catch (const Fault& f) {
    return f.text;
  }
  for (int k = 0; k < kKinds; ++k)
    if (!found[std::size_t(k)]) return name + ":" + std::to_string(lineOf(text, root.offset_debug())) + ": no row for kind \"" + kKindNames[k] + "\"";
  for (std::size_t v = 0; v < vehicles.size(); ++v)
    if (!seenVehicle[v]) return name + ":" + std::to_string(lineOf(text, root.offset_debug())) + ": no row for model \"" + vehicleDefs()[v].model + "\"";
  // Exhaust rows replace the default pipe rather than add to it: two elements give two pipes, not
  // three. A kind without any keeps the default one.
  for (int k = 0; k < kKinds; ++k)
    if (!exhausts[std::size_t(k)].empty()) rows[std::size_t(k)].exhausts = exhausts[std::size_t(k)];
  // Assigning in place keeps references into the tables valid, such as the VehicleDef held by
  // BodyOnFirstShow; they see the new figures afterwards.
  table() = rows;
  vehicleTable() = vehicles;
  return {};
}

// Failure is only logged, so a caller such as buildVehicles() carries on with the last good tables
// or the built-in defaults.
void loadShippedVehicleData(const std::filesystem::path& dataFolder) {
  const std::string fault = loadVehicleData(dataFolder / "vehicles.xml");
  if (!fault.empty()) eng::logError("vehicles: " + fault + "; the vehicle figures in use stay");
}

const KindData& kindData(VehicleKind kind) { return table()[std::size_t(kind)]; }
