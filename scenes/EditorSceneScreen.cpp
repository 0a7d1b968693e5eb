// The editor's screen behaviour.
#include "scenes/EditorSceneScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "editor/CustomProgress.h"
#include "editor/CustomRun.h"
#include "editor/EditorSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/VehiclePrice.h"
#include "level/CourseRules.h"
#include "progress/ProgressKeys.h"
#include "progress/SceneNames.h"
#include "scenes/EditorSceneCamera.h"
#include "scenes/EditorSceneView.h"
#include "scenes/UiKit.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Key;
namespace color = ui::color;

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Picks the fewest decimals that still show the value, within a small tolerance for float error:
// 12.0004 gives "12", 7.3 gives "7.3", and 12.25 fails both tests and gives "12.25".
std::string number(float v) {
  char buf[32];
  if (std::abs(v - std::round(v)) < 1e-3f) std::snprintf(buf, sizeof buf, "%.0f", v);
  else if (std::abs(v * 10 - std::round(v * 10)) < 1e-2f) std::snprintf(buf, sizeof buf, "%.1f", v);
  else std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Reads a piece's value by the name its attribute rule carries, for fields(). A name not listed
// reads as 0, so a new rule needs a line here before its real value can show. The flag spin is
// read as 1 or 0 so that it fits a numeric row.
float pieceValue(const CoursePiece& p, std::string_view name) {
  if (name == "length") return p.length;
  if (name == "angle") return p.angle;
  if (name == "radius") return p.radius;
  if (name == "bank") return p.bank;
  if (name == "rise") return p.rise;
  if (name == "gap") return p.gap;
  if (name == "drop") return p.drop;
  if (name == "width") return p.width;
  if (name == "speed") return p.speed;
  if (name == "lane") return p.lane;
  if (name == "spin") return p.spin ? 1 : 0;
  return 0;
}

// The same lookup for items. The names must match those in itemAttributeRules(), and an unlisted
// name reads as 0.
float itemValue(const CourseItem& it, std::string_view name) {
  if (name == "at") return it.at;
  if (name == "offset") return it.offset;
  if (name == "width") return it.width;
  if (name == "length") return it.length;
  if (name == "amplitude") return it.amplitude;
  if (name == "period") return it.period;
  if (name == "phase") return it.phase;
  if (name == "height") return it.height;
  return 0;
}

// Attributes whose 0 in the parsed course means "left to the piece or item".
bool zeroMeansDefault(std::string_view name) { return name == "width" || name == "speed" || name == "height"; }

// Shows the one measure that best tells pieces of a kind apart: a straight of 120 reads as its
// name and "120 m", a curve of 90 as its name and "90 DEG". There is no default label, so a
// compiler's switch warning can point out a kind that was not given a case.
std::string pieceSummary(const CoursePiece& p) {
  std::string s = upper(pieceKindName(p.kind));
  switch (p.kind) {
    case PieceKind::Straight:
    case PieceKind::Beam:
    case PieceKind::HalfPipe:
    case PieceKind::Tube: return s + "  " + number(p.length) + " m";
    case PieceKind::Slope: return s + "  " + number(p.rise) + " m";
    case PieceKind::Curve: return s + "  " + number(p.angle) + " DEG";
    case PieceKind::Jump: return s + "  " + number(p.gap) + " m";
    case PieceKind::Loop: return s + "  r " + number(p.radius);
    case PieceKind::Finish: return s;
  }
  return s;
}

std::string seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

// What a player needs of a driver's failure: the piece is shown already, so the file's place in the
// message ("piece 4 <straight> line 12,") goes, and a long rest is cut to fit its line.
std::string shortWhy(const std::string& why, std::size_t most) {
  std::string s = why;
  if (const auto line = s.find("line "); line != std::string::npos)
    if (const auto comma = s.find(", ", line); comma != std::string::npos) s = s.substr(comma + 2);
  // The dots count towards the limit: with most at 80, 77 bytes are kept and "..." is added. The
  // subtraction is unsigned, so most must be at least 3.
  if (s.size() > most) s = s.substr(0, most - 3) + "...";
  return s;
}

// Tests done before finished, since a driver that did not run has no outcome to tell. failedPiece
// counts from 0 and the list from 1, so a failure at index 3 reads "AUTOPILOT: failed on piece 4:
// ..." with the shortened reason after it.
std::string driverLine(const char* who, const CourseProof::DriverResult& r) {
  if (!r.done) return std::string(who) + ": did not run";
  if (r.finished) return std::string(who) + ": finished in " + seconds(r.seconds);
  std::string where = r.failedPiece ? " on piece " + std::to_string(*r.failedPiece + 1) : "";
  return std::string(who) + ": failed" + where + (r.why.empty() ? "" : ": " + shortWhy(r.why, 80));
}
}  // namespace

// One line of the piece list: the course's settings, a piece, or an item on a piece.
struct EditorScreen::Entry {
  // When this is set, piece and item mean nothing, and refreshList() leaves them out of its
  // comparison.
  bool course = false;
  std::size_t piece = 0;
  // Empty on a piece's own line; otherwise the index within that piece's items.
  std::optional<std::size_t> item;
  std::string text;
};

// One line of the attribute panel: a number with its rule, or a word with its list.
struct EditorScreen::Field {
  std::string name;
  // Tells the two forms apart: a rule means a number with a slider, null means a word. It is a
  // borrowed pointer, so the rule must outlive the Field.
  const AttributeRule* rule = nullptr;
  std::span<const std::string_view> words;
  float value = 0;
  // The course leaves this attribute open. value then holds the rule's fallback, and the panel
  // shows it as "AUTO (...)".
  bool unset = false;
  // Index into words, used only when rule is null.
  std::size_t word = 0;
};

// Both are defined here, where EditorCourseView is a complete type, because view_ owns one and has
// to be able to delete it.
EditorScreen::EditorScreen() = default;
EditorScreen::~EditorScreen() = default;

// The session is a module of the engine and not part of the scene, so the document, selection,
// camera view and check results outlast this screen when a test drive loads another scene.
EditorSession& EditorScreen::session() const { return engine().module<EditorSession>(); }

// Operations are bound by string, so renaming a method does not rename its operation; whatever
// calls it by name keeps using the string given here.
void EditorScreen::bind(eng::Bindings& b) {
  b.op("OnMenu", &EditorScreen::OnMenu)
      .op("OnNew", &EditorScreen::OnNew)
      .op("OnName", &EditorScreen::OnName)
      .op("OnUndo", &EditorScreen::OnUndo)
      .op("OnRedo", &EditorScreen::OnRedo)
      .op("OnSave", &EditorScreen::OnSave)
      .op("OnCheck", &EditorScreen::OnCheck)
      .op("OnCamera", &EditorScreen::OnCamera)
      .op("OnDrive", &EditorScreen::OnDrive)
      .op("OnDriveHere", &EditorScreen::OnDriveHere)
      .op("OnVehiclePrev", &EditorScreen::OnVehiclePrev)
      .op("OnVehicleNext", &EditorScreen::OnVehicleNext)
      .op("SelectRow", &EditorScreen::SelectRow)
      .op("ListUp", &EditorScreen::ListUp)
      .op("ListDown", &EditorScreen::ListDown)
      .op("MoveUp", &EditorScreen::MoveUp)
      .op("MoveDown", &EditorScreen::MoveDown)
      .op("Duplicate", &EditorScreen::Duplicate)
      .op("Delete", &EditorScreen::Delete)
      .op("Insert", &EditorScreen::Insert)
      .op("AttributeMinus", &EditorScreen::AttributeMinus)
      .op("AttributePlus", &EditorScreen::AttributePlus)
      .op("ItemPrev", &EditorScreen::ItemPrev)
      .op("ItemNext", &EditorScreen::ItemNext)
      .op("AddItem", &EditorScreen::AddItem)
      .op("CloseResult", &EditorScreen::CloseResult);
}

// Takes up the session's open course, or makes a blank one, and builds the view whole. The view
// must be built before pieceCentre() is asked for the first camera target.
void EditorScreen::start() {
  EditorSession& s = session();
  if (!s.open()) s.startBlank("My Course");
  view_ = std::make_unique<EditorCourseView>(scene(), *viewRoot);
  s.documentForView().takeFirstChangedPiece();
  rebuildView(true);
  // Back from a test drive the view stays where it was, on the selection it had.
  viewSelection_ = s.selection;
  if (camera) {
    // The camera works directly on the session's view state, which is how its place survives a
    // change of scene. The starting values are set only once, while known is false.
    camera->state = &s.view;
    if (!s.view.known) {
      s.view.known = true;
      s.view.target = view_->pieceCentre(0);
      s.view.yaw = 35;
      s.view.pitch = 32;
      s.view.distance = 220;
    }
  }
  // Recorded so that the first update() does not take the course just built for a new one and
  // build it again.
  seenGeneration_ = s.generation();
  dirty_ = true;
}

// Brings the 3D view up to date with the document. With all set it starts at piece 0, otherwise at
// the first changed piece, and it returns at once when nothing changed.
void EditorScreen::rebuildView(bool all) {
  EditorSession& s = session();
  // The change mark is taken even for a full rebuild; left in place, it would make the next frame
  // rebuild once more.
  const auto changed = s.documentForView().takeFirstChangedPiece();
  if (!all && !changed) return;
  const auto t0 = std::chrono::steady_clock::now();
  view_->rebuild(s.document().course(), all ? 0 : *changed);
  view_->highlight(s.selection);
  lastRebuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // The path's error belongs to the rebuild just done, so it can be read only after it.
  if (!view_->path().error.empty()) s.setMessage("Cannot lay the course: " + view_->path().error);
  dirty_ = true;
}

std::vector<EditorScreen::Entry> EditorScreen::entries() const {
  const CourseDef& c = session().document().course();
  std::vector<Entry> out;
  out.push_back({true, 0, std::nullopt, "COURSE: LOOK AND WIDTH"});
  for (std::size_t p = 0; p < c.pieces.size(); ++p) {
    out.push_back({false, p, std::nullopt, std::to_string(p + 1) + "  " + pieceSummary(c.pieces[p])});
    for (std::size_t i = 0; i < c.pieces[p].items.size(); ++i) {
      const CourseItem& it = c.pieces[p].items[i];
      out.push_back({false, p, i, "      " + upper(itemKindName(it.kind)) + " at " + number(it.at)});
    }
  }
  return out;
}

// Lists the selection's attributes in panel order. refreshAttributes(), applySliders() and step()
// each call this and match fields to rows by position, so the order must depend only on the
// document and the selection. Pieces and items are indexed without a check, so the selection must
// be in range.
std::vector<EditorScreen::Field> EditorScreen::fields() const {
  const EditorSession& s = session();
  const CourseDef& c = s.document().course();
  std::vector<Field> out;
  auto word = [&](std::string name, std::size_t index) {
    // Looked up before name is moved into the Field; afterwards it would be gone.
    const auto words = wordsFor(name);
    out.push_back({std::move(name), nullptr, words, 0, false, index});
  };
  if (s.selection.course || c.pieces.empty()) {
    // The enum's number is used as the index into the word list, here and for the other words, so
    // the list and the enum must keep the same order.
    word("theme", std::size_t(c.theme));
    word("time", std::size_t(timeOf(c)));
    word("ground", std::size_t(groundOf(c)));
    word("surface", std::size_t(c.look.surface.value_or(RoadSurface::Asphalt)));
    // Every course rule is given c.width as its value.
    for (const AttributeRule& r : courseAttributeRules()) out.push_back({std::string(r.name), &r, {}, c.width, false, 0});
    return out;
  }
  const CoursePiece& p = c.pieces[s.selection.piece];
  if (s.selection.item) {
    const CourseItem& it = p.items[*s.selection.item];
    for (const AttributeRule& r : itemAttributeRules(it.kind)) {
      const float v = itemValue(it, r.name);
      // An optional value counts as unset when it lies outside its rule's range. Zero needs the
      // extra test because a range may include it: a width of 0 under a rule from 0 to 20 passes
      // the range test but still means "left open".
      const bool unset = !r.required && (v < r.min || v > r.max || (v == 0 && zeroMeansDefault(r.name)));
      out.push_back({std::string(r.name), &r, {}, unset ? r.fallback : v, unset, 0});
    }
    if (itemTakesWord(it.kind, "motion")) word("motion", std::size_t(it.motion));
    return out;
  }
  for (const AttributeRule& r : pieceAttributeRules(p.kind)) {
    const float v = pieceValue(p, r.name);
    const bool unset = !r.required && (v < r.min || v > r.max || (v == 0 && zeroMeansDefault(r.name)));
    out.push_back({std::string(r.name), &r, {}, unset ? r.fallback : v, unset, 0});
  }
  word("surface", std::size_t(surfaceOf(c, p)));
  return out;
}

// Writes the session's state into the widgets. update() runs it at most once a frame, and only
// when dirty_ is set, so other methods set the flag rather than call this.
void EditorScreen::refresh() {
  dirty_ = false;
  EditorSession& s = session();
  // Comes first because the list and the panel index the course by the selection, which an edit or
  // undo may have left past the end.
  s.clampSelection();
  // Made once for the list, the panel and the proof mark below (a running check refreshes every frame).
  shownText_ = s.document().text();
  refreshList();
  refreshAttributes();
  // The underscore stands in for a cursor while a name is typed; the star marks unsaved changes.
  if (nameText) nameText->text = editingName_ ? nameBuffer_ + "_" : std::string(s.document().name()) + (s.unsaved() ? " *" : "");
  if (nameFrame) nameFrame->color = editingName_ ? color::Blue : eng::Vec4(0.05f, 0.07f, 0.14f, 0.9f);
  if (status) status->text = s.message();
  if (undoButton) undoButton->interactable = s.canUndo();
  if (redoButton) redoButton->interactable = s.canRedo();
  // Off for the first piece, where it would do the same as OnDrive().
  if (driveHereButton) driveHereButton->interactable = !s.selection.course && s.selection.piece > 0;
  if (cameraText) cameraText->text = s.view.fly ? "FLY" : "ORBIT";
  if (vehicleText) vehicleText->text = std::string(vehicleDefs()[std::size_t(std::clamp(s.vehicle, 0, kVehicleCount - 1))].model);
  // Comes after shownText_ is set, as the mark is decided by comparing that text with the checked
  // and the proven one.
  refreshProof();
}

// Fills a fixed set of row widgets with the part of the list that starts at scroll_. Rows past the
// end are hidden.
void EditorScreen::refreshList() {
  const EditorSession& s = session();
  const std::vector<Entry> all = entries();
  // The selected line stays in sight.
  int selected = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Entry& e = all[i];
    if (e.course == s.selection.course && (e.course || (e.piece == s.selection.piece && e.item == s.selection.item))) selected = int(i);
  }
  const int most = std::max(0, int(all.size()) - kListRows);
  // A new selection is brought into sight; the arrows scroll freely otherwise.
  if (selected != shownSelected_) {
    if (selected < scroll_) scroll_ = selected;
    if (selected >= scroll_ + kListRows) scroll_ = selected - kListRows + 1;
    shownSelected_ = selected;
  }
  // The list may have become shorter since the last refresh, so the offset is limited even when
  // the selection stayed.
  scroll_ = std::clamp(scroll_, 0, most);
  const CourseProof& proof = session().proof();
  // Failures are stored by piece index, and an index fits only the exact text that was checked.
  // After an edit the marks vanish; undoing back to that text brings them back.
  const bool checkedNow = s.checkedText == shownText_;
  for (int r = 0; r < kListRows; ++r) {
    ListRow& row = list[std::size_t(r)];
    const int i = scroll_ + r;
    if (!row.button) continue;
    row.button->object().setActive(i < int(all.size()));
    if (i >= int(all.size())) continue;
    const Entry& e = all[std::size_t(i)];
    std::string text = e.text;
    eng::Vec4 tint = e.item ? eng::Vec4(0.14f, 0.19f, 0.33f, 1) : eng::Vec4(0.20f, 0.26f, 0.42f, 1);
    if (!e.course && !e.item && checkedNow) {
      // Where a driver of the last check failed, and why.
      for (const CourseProof::DriverResult* d : {&proof.autopilot(), &proof.keys()})
        if (d->done && !d->finished && d->failedPiece == e.piece) {
          tint = {0.62f, 0.16f, 0.16f, 1};
          text += "  ! FAILED";
          break;
        }
    }
    // Comes after the failure mark, so a selected piece that failed turns orange but keeps its "!
    // FAILED" text.
    if (i == selected) tint = color::Orange;
    row.frame->color = tint;
    row.text->text = text;
  }
}

// Fills the panel from fields(), row by row. Fields beyond kAttributeRows are not shown, and spare
// rows are hidden.
void EditorScreen::refreshAttributes() {
  const EditorSession& s = session();
  const CourseDef& c = s.document().course();
  const std::vector<Field> fs = fields();
  if (attributeTitle) {
    if (s.selection.course || c.pieces.empty()) attributeTitle->text = "COURSE";
    else if (s.selection.item)
      attributeTitle->text = upper(itemKindName(c.pieces[s.selection.piece].items[*s.selection.item].kind)) + " ON PIECE " +
                             std::to_string(s.selection.piece + 1);
    else attributeTitle->text = "PIECE " + std::to_string(s.selection.piece + 1) + ": " + upper(pieceKindName(c.pieces[s.selection.piece].kind));
  }
  if (attributeNote) {
    std::string note;
    const CourseProof& proof = session().proof();
    // Uses the same text test as the list. If both drivers failed on the selected piece, the note
    // reads "AUTOPILOT, DRIVER FAILED HERE".
    if (!s.selection.course && s.checkedText == shownText_)
      for (auto [who, d] : {std::pair{"AUTOPILOT", &proof.autopilot()}, std::pair{"DRIVER", &proof.keys()}})
        if (d->done && !d->finished && d->failedPiece == s.selection.piece)
          note += std::string(note.empty() ? "" : ", ") + who;
    if (!note.empty()) note += " FAILED HERE";
    attributeNote->text = note;
  }
  for (int r = 0; r < kAttributeRows; ++r) {
    AttributeRow& row = attributes[std::size_t(r)];
    if (!row.root) continue;
    row.root->setActive(r < int(fs.size()));
    if (r >= int(fs.size())) continue;
    const Field& f = fs[std::size_t(r)];
    row.name->text = upper(f.name);
    if (f.rule) {
      row.value->text = f.unset ? "AUTO (" + number(f.value) + ")" : number(f.value);
      row.slider->object().setActive(true);
      // The range is set before the value, so that the value is not judged by the range of the
      // attribute this row showed before.
      row.slider->setRange(f.rule->min, f.rule->max);
      row.slider->setValue(f.value);
      // Read back from the slider rather than copied from f.value, so it equals what the slider
      // really holds. applySliders() takes any difference from it as a drag by the player.
      sliderShown_[std::size_t(r)] = row.slider->value();
    } else {
      row.value->text = f.word < f.words.size() ? upper(f.words[f.word]) : "";
      row.slider->object().setActive(false);
    }
  }
  if (itemAdder) itemAdder->setActive(!s.selection.course && !s.selection.item && !c.pieces.empty());
  if (itemKindText) itemKindText->text = upper(itemKindName(allItemKinds()[std::size_t(itemKind_) % allItemKinds().size()]));
}

void EditorScreen::refreshProof() {
  EditorSession& s = session();
  CourseProof& proof = s.proof();
  const bool running = proof.running();
  if (checkText) checkText->text = running ? "STOP" : "CHECK";
  if (checkProgress) checkProgress->setActive(running);
  if (running && checkBar) checkBar->setValue(proof.progress());
  if (running && checkProgressText) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "CHECKING... %d %%", int(std::round(proof.progress() * 100)));
    checkProgressText->text = buf;
  }
  // Compares texts instead of keeping a flag, so an edit withdraws the mark and undoing back to
  // the proven text restores it.
  const bool proven = !s.provenText.empty() && s.provenText == shownText_;
  if (provenMark) {
    const bool failedNow = !running && !proven && s.checkedText == shownText_ && proof.autopilot().done;
    // The order decides: a proof of the current text wins, then a failed check of the current
    // text. Otherwise the mark says whether any proof exists at all, so a changed course with an
    // older proof reads "CHANGED SINCE CHECK".
    provenMark->text = proven ? "PROVEN" : failedNow ? "NOT PROVEN" : s.provenText.empty() ? "NOT CHECKED" : "CHANGED SINCE CHECK";
    provenMark->color = proven ? color::Green : failedNow ? color::Red : eng::Vec4(0.75f, 0.78f, 0.85f, 1);
  }
}

// Runs input first, then the view, the check and at last the widgets, so a change shows in the
// same frame.
void EditorScreen::update() {
  EditorSession& s = session();
  keys();
  // Must come before refresh(), which sets the sliders from the document and would wipe out a drag
  // not yet applied.
  applySliders();
  if (s.generation() != seenGeneration_) {
    // Another course (a new one, a file opened by a script): made again whole.
    seenGeneration_ = s.generation();
    s.documentForView().takeFirstChangedPiece();
    rebuildView(true);
    selectionMoved();
  }
  rebuildView(false);
  // A selection made elsewhere (a script, an undo) is shown and looked at like a tap on the list.
  const EditorSelection& now = s.selection;
  if (now.course != viewSelection_.course || now.piece != viewSelection_.piece || now.item != viewSelection_.item) selectionMoved();
  if (s.revision() != seenRevision_) {
    seenRevision_ = s.revision();
    dirty_ = true;
  }
  // The check runs in a process of its own; its pipe is read without waiting.
  CourseProof& proof = s.proof();
  // A check started before a test drive went on meanwhile; its result shows when the editor is back.
  if (proof.running()) {
    proof.poll();
    dirty_ = true;
  }
  // poll() may have ended the check a moment ago, so the result is reported in the same frame.
  // reportCheck() clears checkUnreported, which makes it happen once per check.
  if (!proof.running() && s.checkUnreported) reportCheck();
  // Keeps letters typed into the name from moving the camera as well.
  if (camera) camera->keysBlocked = editingName_;
  if (dirty_) refresh();
}

void EditorScreen::reportCheck() {
  EditorSession& s = session();
  const CourseProof& proof = s.proof();
  s.checkUnreported = false;
  dirty_ = true;
  // The proof holds for the text it was started on, whatever was edited meanwhile.
  if (proof.proven()) s.provenText = s.checkedText;
  // The store is written only if the course has a file, has no unsaved changes and is exactly the
  // proven text. An edit made during the check still leaves provenText set above, but nothing is
  // stored here. The key is the file's name without its extension.
  if (s.file() && s.provenText == s.document().text() && !s.unsaved())
    CustomProgress::setProven(engine().store(), s.file()->stem().string(), s.provenText);
  if (resultPanel) resultPanel->setActive(true);
  if (resultTitle) {
    resultTitle->text = proof.proven() ? "PROVEN: BOTH DRIVERS FINISH" : "NOT PROVEN";
    resultTitle->color = proof.proven() ? color::Green : color::Red;
  }
  if (resultAutopilot) resultAutopilot->text = driverLine("AUTOPILOT", proof.autopilot());
  if (resultKeys) resultKeys->text = driverLine("DRIVER", proof.keys());
  // An error of the check itself comes first, since "see the marked pieces" would mislead when no
  // driver got to run.
  s.setMessage(!proof.error().empty() ? "Check: " + proof.error()
               : proof.proven()      ? "Checked: both drivers finish; the course is proven."
                                     : "Checked: see the marked pieces for where a driver failed.");
}

void EditorScreen::keys() {
  eng::Input& in = engine().input();
  // While a name is typed, all keys go to it; otherwise Delete would remove a piece and Escape
  // would leave the editor.
  if (editingName_) {
    typeName();
    return;
  }
  if (in.getShortcutDown(Key::Z)) OnUndo();
  if (in.getShortcutDown(Key::Y)) OnRedo();
  if (in.getShortcutDown(Key::S)) OnSave();
  if (in.getKeyDown(Key::Delete)) Delete();
  if (in.getKeyDown(Key::Tab)) OnCamera();
  if (in.getKeyDown(Key::Escape)) {
    // The first Escape closes an open result panel, and only the next one leaves for the menu.
    if (resultPanel && resultPanel->activeSelf()) CloseResult();
    else OnMenu();
  }
}

void EditorScreen::typeName() {
  eng::Input& in = engine().input();
  for (char ch : in.typedText())
    if (static_cast<unsigned char>(ch) >= 32 && ch != 127 && nameBuffer_.size() < 40) nameBuffer_ += ch;
  if (in.getKeyDown(Key::Backspace) && !nameBuffer_.empty()) {
    // Whole UTF-8 characters go.
    std::size_t n = nameBuffer_.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(nameBuffer_[n]) & 0xC0) == 0x80) --n;
    // For "é", the bytes C3 A9, n starts on A9, steps back over it as a continuation byte and
    // stops on C3, so both are cut.
    nameBuffer_.resize(n);
  }
  if (in.getKeyDown(Key::Escape)) {
    // Drops the typed text; the document was not touched, and OnName() loads its name afresh next
    // time.
    editingName_ = false;
  } else if (in.getKeyDown(Key::Return)) {
    // editingName_ is still true here, so this call commits the name instead of opening it for
    // typing.
    OnName();
    return;
  }
  dirty_ = true;
}

// Finds drags by polling: a slider that differs from the value last shown was moved by the player.
// The new value goes to the document as a live edit.
void EditorScreen::applySliders() {
  const std::vector<Field> fs = fields();
  bool held = !engine().input().touches().empty();
  for (int r = 0; r < kAttributeRows && r < int(fs.size()); ++r) {
    eng::Slider* sl = attributes[std::size_t(r)].slider;
    const Field& f = fs[std::size_t(r)];
    if (!sl || !f.rule || sl->value() == sliderShown_[std::size_t(r)]) continue;
    const float v = sl->value();
    EditorSession& s = session();
    const std::string name = f.name;
    const auto sel = s.selection;
    s.editLive([&](CourseDocument& d) {
      if (sel.course) return d.setCourseValue(name, v);
      if (sel.item) return d.setItemValue(sel.piece, *sel.item, name, v);
      return d.setPieceValue(sel.piece, name, v);
    });
    // Remembered so that the same value is not sent again next frame. The refresh that follows
    // sets the slider from the document, so a refused value springs back.
    sliderShown_[std::size_t(r)] = v;
    dirty_ = true;
  }
  // The live edit stays open while any touch is down and is closed on frames without one.
  if (!held) session().endLiveEdit();
}

// One tap on minus or plus. Words go round in a circle, numbers stop at the ends of their range.
// An unset number starts from its fallback, so the first tap turns AUTO into a written value.
void EditorScreen::step(int row, int direction) {
  const std::vector<Field> fs = fields();
  if (row < 0 || row >= int(fs.size())) return;
  const Field& f = fs[std::size_t(row)];
  EditorSession& s = session();
  const auto sel = s.selection;
  if (!f.rule) {
    if (f.words.empty()) return;
    const std::size_t n = f.words.size();
    // Going back adds n - 1 rather than subtracting 1, which would wrap below zero in unsigned
    // arithmetic. With 4 words, back from 0 is (0 + 4 + 3) % 4 = 3, and forward from 3 is (3 + 4 +
    // 1) % 4 = 0.
    const std::string word(f.words[(f.word + n + std::size_t(direction < 0 ? n - 1 : 1)) % n]);
    s.edit([&](CourseDocument& d) {
      if (sel.course) return d.setWord(std::nullopt, std::nullopt, f.name, word);
      if (sel.item) return d.setWord(sel.piece, sel.item, f.name, word);
      return d.setWord(sel.piece, std::nullopt, f.name, word);
    });
  } else {
    // A rule without a step gets a hundredth of its range, which never reaches the 400 grains
    // needed for the larger stride.
    const float grain = f.rule->step > 0 ? f.rule->step : (f.rule->max - f.rule->min) / 100;
    // Bigger strides on wide ranges, so a 3,000 m straight is not a thousand taps away.
    const float stride = grain * (f.rule->max - f.rule->min > 400 * grain ? 10 : 1);
    // On a range of 10 to 3000 with step 1, the 2990 grains give a stride of 10, so a tap up from
    // 2995 stops at 3000.
    const float v = std::clamp(f.value + float(direction) * stride, f.rule->min, f.rule->max);
    s.edit([&](CourseDocument& d) {
      if (sel.course) return d.setCourseValue(f.name, v);
      if (sel.item) return d.setItemValue(sel.piece, *sel.item, f.name, v);
      return d.setPieceValue(sel.piece, f.name, v);
    });
  }
  dirty_ = true;
}

// To be called after any change of selection. It limits the selection before the view is indexed
// by it, and records it in viewSelection_ so that update() does not handle the same move twice.
void EditorScreen::selectionMoved() {
  EditorSession& s = session();
  s.clampSelection();
  viewSelection_ = s.selection;
  if (view_) {
    view_->highlight(s.selection);
    const auto item = s.selection.item ? view_->itemPosition(s.selection.piece, *s.selection.item) : std::nullopt;
    // An item is framed at a fixed distance and a piece by its own length. An item without a
    // position falls back to its piece, and selecting the course leaves the camera alone.
    if (camera && item) camera->focus(*item, 60);
    else if (camera && !s.selection.course) camera->focus(view_->pieceCentre(s.selection.piece), view_->pieceLength(s.selection.piece));
  }
  dirty_ = true;
}

void EditorScreen::OnMenu() {
  // No further update() of this screen can be counted on to close an open slider drag, so it is
  // closed before leaving.
  session().endLiveEdit();
  engine().loadScene(SceneNames::MainMenu);
}

void EditorScreen::OnNew() {
  EditorSession& s = session();
  // Unsaved work is dropped only on a second tap right after the warning.
  if (s.unsaved() && s.revision() != newAskedAt_) {
    s.setMessage("Unsaved changes: tap NEW again to drop them, or SAVE first.");
    newAskedAt_ = s.revision();
    return;
  }
  s.startBlank("My Course", true);
}

// Works as a toggle: the first call opens the name for typing, the second commits it. An unchanged
// name makes no edit.
void EditorScreen::OnName() {
  EditorSession& s = session();
  if (!editingName_) {
    editingName_ = true;
    nameBuffer_ = std::string(s.document().name());
  } else {
    editingName_ = false;
    if (nameBuffer_ != s.document().name() && !s.edit([&](CourseDocument& d) { return d.rename(nameBuffer_); }))
      s.setMessage("That name cannot be used.");
  }
  dirty_ = true;
}

void EditorScreen::OnUndo() {
  if (session().undo()) selectionMoved();
  dirty_ = true;
}

void EditorScreen::OnRedo() {
  if (session().redo()) selectionMoved();
  dirty_ = true;
}

void EditorScreen::OnSave() {
  session().save();
  dirty_ = true;
}

// Starts a check, or stops the one that is running. The check works on a file written from the
// current document, so unsaved changes are included.
void EditorScreen::OnCheck() {
  EditorSession& s = session();
  CourseProof& proof = s.proof();
  if (proof.running()) {
    proof.cancel();
    // Otherwise update() would see a check that is no longer running and report the stopped one as
    // a result.
    s.checkUnreported = false;
    s.setMessage("Check stopped.");
  } else if (auto file = s.writeWorkFile()) {
    // Keeps the text that the result will belong to, since the document can be edited while the
    // check runs.
    s.checkedText = s.document().text();
    if (proof.start(*file, s.vehicle)) {
      s.checkUnreported = true;
      if (resultPanel) resultPanel->setActive(false);
      s.setMessage("Checking: the autopilot, then a driver who plays like a person.");
    } else {
      s.setMessage("Cannot check: " + proof.error());
    }
  }
  dirty_ = true;
}

void EditorScreen::OnCamera() {
  if (camera && camera->state) camera->setFly(!camera->state->fly);
  dirty_ = true;
}

// Leaves for a test drive of the current document, saved or not, from the given piece. The run has
// to be chosen before the scene is loaded.
void EditorScreen::driveFrom(std::size_t piece) {
  EditorSession& s = session();
  const auto file = s.writeWorkFile();
  if (!file) {
    dirty_ = true;
    return;
  }
  s.driveFrom = piece;
  chooseCustomRun(engine(), {.file = *file, .startPiece = piece, .testDrive = true, .vehicle = s.vehicle});
  engine().loadScene(SceneNames::GamePlay);
}

void EditorScreen::OnDrive() { driveFrom(0); }

void EditorScreen::OnDriveHere() {
  const EditorSession& s = session();
  if (!s.selection.course) driveFrom(s.selection.piece);
}

// Vehicle 0 is always included, so the list is never empty; the two methods below rely on that
// when they call back() and front(). Other vehicles need both a price and a stored 1.
std::vector<int> EditorScreen::ownedVehicles() const {
  std::vector<int> out;
  for (int v = 0; v < kVehicleCount; ++v)
    if (v == 0 || (vehiclePrice(v) && engine().store().getInt(ProgressKeys::carKey(v)) == 1)) out.push_back(v);
  return out;
}

void EditorScreen::OnVehiclePrev() {
  const std::vector<int> owned = ownedVehicles();
  EditorSession& s = session();
  auto it = std::find(owned.begin(), owned.end(), s.vehicle);
  // With 0, 2 and 5 owned, going back from 5 gives 2 and from 0 gives 5. A vehicle that is not in
  // the list also goes to the last one.
  s.vehicle = it == owned.end() || it == owned.begin() ? owned.back() : *(it - 1);
  dirty_ = true;
}

void EditorScreen::OnVehicleNext() {
  const std::vector<int> owned = ownedVehicles();
  EditorSession& s = session();
  auto it = std::find(owned.begin(), owned.end(), s.vehicle);
  // The test for end() must come first, since it + 1 is not valid there.
  s.vehicle = it == owned.end() || it + 1 == owned.end() ? owned.front() : *(it + 1);
  dirty_ = true;
}

void EditorScreen::SelectRow(int row) {
  const std::vector<Entry> all = entries();
  const int i = scroll_ + row;
  if (row < 0 || i >= int(all.size())) return;
  const Entry& e = all[std::size_t(i)];
  session().selection = EditorSelection::of(e.course, e.piece, e.item);
  selectionMoved();
}

void EditorScreen::ListUp() {
  scroll_ = std::max(0, scroll_ - kListRows / 2);
  dirty_ = true;
}

void EditorScreen::ListDown() {
  // Half a page down, but no further than a full last page: 30 lines in 10 rows stop at 20.
  scroll_ = std::min(std::max(0, int(entries().size()) - kListRows), scroll_ + kListRows / 2);
  dirty_ = true;
}

void EditorScreen::MoveUp() {
  EditorSession& s = session();
  // The test for piece 0 also protects from - 1, which would wrap round.
  if (s.selection.course || s.selection.item || s.selection.piece == 0) return;
  const std::size_t from = s.selection.piece;
  if (s.edit([&](CourseDocument& d) { return d.movePiece(from, from - 1); })) s.selection.piece = from - 1;
  selectionMoved();
}

void EditorScreen::MoveDown() {
  EditorSession& s = session();
  if (s.selection.course || s.selection.item) return;
  const std::size_t from = s.selection.piece;
  // The end of the course is not tested here: the selection follows the piece only if the document
  // accepted the move.
  if (s.edit([&](CourseDocument& d) { return d.movePiece(from, from + 1); })) s.selection.piece = from + 1;
  selectionMoved();
}

void EditorScreen::Duplicate() {
  EditorSession& s = session();
  if (s.selection.course || s.selection.item) return;
  const std::size_t at = s.selection.piece;
  // The selection goes to the copy, which stands right after its original.
  if (s.edit([&](CourseDocument& d) { return d.duplicatePiece(at); })) s.selection.piece = at + 1;
  else s.setMessage("That piece cannot be copied (the finish stays last, and a course has a size limit).");
  selectionMoved();
}

void EditorScreen::Delete() {
  EditorSession& s = session();
  if (s.selection.course) return;
  const auto sel = s.selection;
  const bool done = s.edit([&](CourseDocument& d) { return sel.item ? d.removeItem(sel.piece, *sel.item) : d.removePiece(sel.piece); });
  if (!done) s.setMessage("The finish stays: every course ends on one.");
  // After an item is deleted, its piece becomes selected. After a piece, the index stays and now
  // names the one that followed; selectionMoved() limits it if needed.
  s.selection.item.reset();
  selectionMoved();
}

void EditorScreen::Insert(int kind) {
  const auto kinds = allPieceKinds();
  if (kind < 0 || kind >= int(kinds.size())) return;
  EditorSession& s = session();
  const std::size_t n = s.document().pieceCount();
  // After the selected piece, and never after the finish.
  std::size_t at = s.selection.course || n == 0 ? (n > 0 ? n - 1 : 0) : s.selection.piece + 1;
  // The finish is at n - 1, and inserting there puts the new piece before it. With 5 pieces,
  // selecting index 1 gives 2, while selecting the finish or the course gives 4.
  if (n > 0) at = std::min(at, n - 1);
  const PieceKind k = kinds[std::size_t(kind)];
  if (k == PieceKind::Finish) {
    s.setMessage("A course has one finish, always last.");
  } else if (s.edit([&](CourseDocument& d) { return d.insertPiece(at, k); })) {
    s.selection = EditorSelection::ofPiece(at);
    s.setMessage("Added a " + std::string(pieceKindName(k)) + ".");
  } else {
    s.setMessage("No room for another piece.");
  }
  selectionMoved();
}

void EditorScreen::AttributeMinus(int row) { step(row, -1); }
void EditorScreen::AttributePlus(int row) { step(row, 1); }

void EditorScreen::ItemPrev() {
  const int n = int(allItemKinds().size());
  // n is added first because % keeps the sign in C++: with 6 kinds, 0 goes to 5 and not to -1.
  itemKind_ = (itemKind_ + n - 1) % n;
  dirty_ = true;
}

void EditorScreen::ItemNext() {
  itemKind_ = (itemKind_ + 1) % int(allItemKinds().size());
  dirty_ = true;
}

void EditorScreen::AddItem() {
  EditorSession& s = session();
  if (s.selection.course) return;
  const std::size_t piece = s.selection.piece;
  const ItemKind kind = allItemKinds()[std::size_t(itemKind_)];
  // Halfway along the piece, where it is easy to see.
  const float at = std::floor(view_ ? view_->pieceLength(piece) / 2 : 0);
  // The new item is taken to be the last in the piece's list, so this depends on insertItem()
  // adding at the end. The size is read after the edit and so includes it.
  if (s.edit([&](CourseDocument& d) { return d.insertItem(piece, kind, at); }))
    s.selection = EditorSelection::of(false, piece, s.document().course().pieces[piece].items.size() - 1);
  else s.setMessage("No room for another item here.");
  selectionMoved();
}

// Only hides the panel; the check's result stays in the session, and so do the marks on the list.
void EditorScreen::CloseResult() {
  if (resultPanel) resultPanel->setActive(false);
}
