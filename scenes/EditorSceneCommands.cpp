// Editor scenario commands: each goes through the editor session, as the screen's buttons do.
#include "scenes/EditorSceneCommands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "editor/EditorSession.h"
#include "engine/core/Engine.h"
#include "engine/core/ScriptRunner.h"
#include "level/CourseRules.h"

namespace {
using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// Gives nothing for text that is not an integer and for negative numbers, which would turn into
// huge values as std::size_t. It does not check against the course's length.
std::optional<std::size_t> index(std::string_view s) {
  const std::optional<int> v = eng::scriptInteger(s);
  if (!v || *v < 0) return std::nullopt;
  return std::size_t(*v);
}

// Reads a number as double and narrows it to the float the document's setters are given.
std::optional<float> value(const std::string& s) {
  const std::optional<double> v = eng::scriptNumber(s);
  return v ? std::optional<float>(float(*v)) : std::nullopt;
}

// "3" is piece 3, "3.1" item 1 on piece 3, "course" the course itself.
struct Target {
  // With course set, piece and item carry no meaning and stay at 0 and empty.
  bool course = false;
  std::size_t piece = 0;
  std::optional<std::size_t> item;
};
std::optional<Target> target(const std::string& s) {
  if (s == "course") return Target{true, 0, std::nullopt};
  const auto dot = s.find('.');
  // Without a dot the position is npos, and substr then takes the whole text, so "3" and "3.1"
  // share this line.
  const auto piece = index(std::string_view(s).substr(0, dot));
  if (!piece) return std::nullopt;
  if (dot == std::string::npos) return Target{false, *piece, std::nullopt};
  const auto item = index(std::string_view(s).substr(dot + 1));
  if (!item) return std::nullopt;
  return Target{false, *piece, *item};
}

// The session is an engine module, so each command works on the same document, selection and
// message as the one before it.
EditorSession& session(eng::ScriptRunner& r) { return r.engine().module<EditorSession>(); }

Result refused(const std::string& what) { return "editor refused: " + what; }

// Registers the commands that change the session. Each returns nothing on success and a text on
// failure. Arguments are parsed and checked first, and the change then runs inside
// EditorSession::edit, whose false result becomes the "editor refused" text, so a script can tell
// a badly written line from an edit the document turned down.
void addEditing(eng::ScriptRunner& runner) {
  runner.addCommand("editor new", [](eng::ScriptRunner& r, const Args& a) -> Result {
    session(r).startBlank(a.empty() ? "My Course" : a[0]);
    return std::nullopt;
  });
  runner.addCommand("editor open", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 1) return "usage: editor open FILE";
    if (!session(r).openFile(a[0])) return "editor could not open " + a[0] + ": " + session(r).message();
    return std::nullopt;
  });
  runner.addCommand("editor insert", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 2) return "usage: editor insert INDEX|end KIND";
    EditorSession& s = session(r);
    const std::size_t n = s.document().pieceCount();
    // "end" means the last piece's index, not the place after it: with 5 pieces it gives 4. An
    // empty course gives 0, which also keeps n - 1 from wrapping round.
    const auto at = a[0] == "end" ? std::optional(n > 0 ? n - 1 : 0) : index(a[0]);
    const auto kind = pieceKindNamed(a[1]);
    if (!at || !kind) return "usage: editor insert INDEX|end KIND (a piece element such as straight or loop)";
    if (!s.edit([&](CourseDocument& d) { return d.insertPiece(*at, *kind); })) return refused("insert " + a[1] + " at " + a[0]);
    // Reached only after a successful insert, so a refused one leaves the selection as it was.
    s.selection = EditorSelection::ofPiece(*at);
    return std::nullopt;
  });
  runner.addCommand("editor item", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 3) return "usage: editor item PIECE KIND AT";
    const auto piece = index(a[0]);
    const auto kind = itemKindNamed(a[1]);
    const auto at = value(a[2]);
    // The three values are dereferenced inside the edit below, so this check has to come first.
    if (!piece || !kind || !at) return "usage: editor item PIECE KIND AT (an item element such as nitro or flag)";
    if (!session(r).edit([&](CourseDocument& d) { return d.insertItem(*piece, *kind, *at); })) return refused("item " + a[1]);
    return std::nullopt;
  });
  runner.addCommand("editor set", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 3) return "usage: editor set PIECE[.ITEM]|course ATTRIBUTE VALUE|WORD";
    const auto t = target(a[0]);
    if (!t) return "usage: editor set PIECE[.ITEM]|course ATTRIBUTE VALUE|WORD";
    const std::string& name = a[1];
    const auto number = value(a[2]);
    // The attribute's name alone decides whether a word is expected. For a word attribute the
    // value goes on as text, even if it would also read as a number, and the document judges
    // whether it fits.
    const bool word = !wordsFor(name).empty();
    if (!word && !number) return "editor set: " + name + " takes a number, not " + a[2];
    const bool ok = session(r).edit([&](CourseDocument& d) {
      // The order of these cases matters. Words come first because one setter serves the course, a
      // piece and an item, with an empty piece standing for the course. After that, number is
      // known to hold a value, and an item is tried before its piece, since an item target names
      // both.
      if (word) return d.setWord(t->course ? std::nullopt : std::optional(t->piece), t->item, name, a[2]);
      if (t->course) return d.setCourseValue(name, *number);
      if (t->item) return d.setItemValue(t->piece, *t->item, name, *number);
      return d.setPieceValue(t->piece, name, *number);
    });
    return ok ? Result{} : refused("set " + a[0] + " " + name + " " + a[2]);
  });
  runner.addCommand("editor delete", [](eng::ScriptRunner& r, const Args& a) -> Result {
    // A wrong argument count becomes an empty target, so it meets the same usage text as an
    // unreadable one. The course itself is a valid target for "editor set" but cannot be deleted.
    const auto t = a.size() == 1 ? target(a[0]) : std::nullopt;
    if (!t || t->course) return "usage: editor delete PIECE[.ITEM]";
    const bool ok = session(r).edit([&](CourseDocument& d) { return t->item ? d.removeItem(t->piece, *t->item) : d.removePiece(t->piece); });
    return ok ? Result{} : refused("delete " + a[0]);
  });
  runner.addCommand("editor move", [](eng::ScriptRunner& r, const Args& a) -> Result {
    // The count is checked before each access, because a[0] or a[1] may not exist.
    const auto from = a.size() == 2 ? index(a[0]) : std::nullopt;
    const auto to = a.size() == 2 ? index(a[1]) : std::nullopt;
    if (!from || !to) return "usage: editor move FROM TO";
    return session(r).edit([&](CourseDocument& d) { return d.movePiece(*from, *to); }) ? Result{} : refused("move " + a[0] + " " + a[1]);
  });
  runner.addCommand("editor duplicate", [](eng::ScriptRunner& r, const Args& a) -> Result {
    const auto at = a.size() == 1 ? index(a[0]) : std::nullopt;
    if (!at) return "usage: editor duplicate PIECE";
    return session(r).edit([&](CourseDocument& d) { return d.duplicatePiece(*at); }) ? Result{} : refused("duplicate " + a[0]);
  });
  runner.addCommand("editor select", [](eng::ScriptRunner& r, const Args& a) -> Result {
    const auto t = a.size() == 1 ? target(a[0]) : std::nullopt;
    if (!t) return "usage: editor select PIECE[.ITEM]|course";
    EditorSession& s = session(r);
    // Only the piece number is refused here. An item number is passed on as given and left to
    // clampSelection.
    if (!t->course && t->piece >= s.document().pieceCount()) return "editor select: no piece " + a[0];
    s.selection = EditorSelection::of(t->course, t->piece, t->item);
    s.clampSelection();
    s.setMessage(s.message());
    return std::nullopt;
  });
  runner.addCommand("editor undo", [](eng::ScriptRunner& r, const Args&) -> Result {
    return session(r).undo() ? Result{} : "editor undo: nothing to undo";
  });
  runner.addCommand("editor redo", [](eng::ScriptRunner& r, const Args&) -> Result {
    return session(r).redo() ? Result{} : "editor redo: nothing to redo";
  });
  runner.addCommand("editor save", [](eng::ScriptRunner& r, const Args&) -> Result {
    // The reason for a failed save is read from the session afterwards, since save() itself
    // reports just success or failure.
    return session(r).save() ? Result{} : "editor save: " + session(r).message();
  });
}

void addChecks(eng::ScriptRunner& runner) {
  // Compares the session with what a script expects and changes nothing in it. Each form tests its
  // word and its argument count together, so a known word with the wrong count falls through to
  // the usage text at the end.
  runner.addCommand("expect editor", [](eng::ScriptRunner& r, const Args& a) -> Result {
    const char* usage = "usage: expect editor pieces N | piece INDEX KIND | selected PIECE[.ITEM]|course | saved | unsaved";
    if (a.empty()) return usage;
    EditorSession& s = session(r);
    if (a[0] == "pieces" && a.size() == 2) {
      const auto n = index(a[1]);
      if (!n) return usage;
      const std::size_t have = s.document().pieceCount();
      if (have != *n) return "expected " + a[1] + " pieces in the editor, found " + std::to_string(have);
      return std::nullopt;
    }
    if (a[0] == "piece" && a.size() == 3) {
      const auto i = index(a[1]);
      if (!i) return usage;
      const CourseDef& c = s.document().course();
      // Must come before the lookup below, as pieces[*i] has no bounds check of its own.
      if (*i >= c.pieces.size()) return "expected piece " + a[1] + " to be " + a[2] + "; the course has " + std::to_string(c.pieces.size());
      // Kinds are compared by their names, so a misspelt kind in the script shows up as a mismatch
      // and not as a usage error.
      const std::string found = pieceKindName(c.pieces[*i].kind);
      if (found != a[2]) return "expected piece " + a[1] + " to be " + a[2] + ", found " + found;
      return std::nullopt;
    }
    if (a[0] == "selected" && a.size() == 2) {
      const auto t = target(a[1]);
      if (!t) return usage;
      const EditorSelection& sel = s.selection;
      // When both are the course, piece and item are ignored. Otherwise the items must match too,
      // and an empty one equals only another empty one: expecting "3" fails while item 1 on piece
      // 3 is selected.
      const bool same = sel.course == t->course && (t->course || (sel.piece == t->piece && sel.item == t->item));
      if (!same)
        return "expected " + a[1] + " selected in the editor, found " +
               (sel.course ? std::string("course") : std::to_string(sel.piece) + (sel.item ? "." + std::to_string(*sel.item) : ""));
      return std::nullopt;
    }
    if (a[0] == "saved" && a.size() == 1)
      return s.unsaved() ? Result{"expected the editor's course to be saved; it has unsaved changes"} : Result{};
    if (a[0] == "unsaved" && a.size() == 1)
      return s.unsaved() ? Result{} : Result{"expected the editor's course to have unsaved changes"};
    return usage;
  });
}
}  // namespace

void addEditorScriptCommands(eng::ScriptRunner& runner) {
  addEditing(runner);
  addChecks(runner);
}

// Returns an empty text when the editor is ready and the session's message when the file could not
// be opened. Without a file it starts a blank course under the same default name as "editor new".
std::string prepareEditor(eng::Engine& engine, const std::optional<std::filesystem::path>& file) {
  EditorSession& s = engine.module<EditorSession>();
  if (!file) {
    s.startBlank("My Course");
    return {};
  }
  if (!s.openFile(*file)) return s.message();
  // A file can open and still leave a message. That goes to stderr as a notice, and the result
  // still counts as success.
  if (!s.message().empty()) std::fprintf(stderr, "stuntdrive: %s\n", s.message().c_str());
  return {};
}
