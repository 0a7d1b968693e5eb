// The editor's state between scenes.
#include "editor/EditorSession.h"

#include <fstream>
#include <system_error>

#include "editor/CustomProgress.h"
#include "editor/PlayerCourses.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// The course goes out through savePlayerCourse, which picks a free name, so the file the course
// came from is not written over. A slider drag still in progress is ended first. The returned name
// is only for the caller's status line.
std::string EditorSession::keepUnsaved() {
  if (!open_ || !unsaved_) return {};
  endLiveEdit();
  const SaveOutcome out = savePlayerCourse(engine().app().persistentDataPath(), document_);
  if (!out.ok) {
    eng::logError("editor: the unsaved course could not be kept: " + out.error);
    return {};
  }
  eng::logInfo("editor: unsaved changes kept in " + out.file.string());
  return out.file.filename().string();
}

void EditorSession::startBlank(std::string name, bool discard) {
  // Has to come before document_ is replaced, because keepUnsaved() writes whatever document_
  // holds.
  const std::string kept = discard ? std::string() : keepUnsaved();
  proof().cancel();
  document_ = CourseDocument::blank(std::move(name));
  history_.clear();
  // Dropped without being recorded: with discard set, a drag may still be open here, and ending it
  // later would put the old course into the new course's history.
  live_.reset();
  file_.reset();
  selection = EditorSelection::ofPiece(0);
  view = {};
  unsaved_ = false;
  open_ = true;
  provenText.clear();
  message_ = kept.empty() ? "A new course: add pieces from the bar below." : "The last course's unsaved changes were kept as " + kept + ".";
  ++revision_;
  ++generation_;
}

bool EditorSession::openFile(const std::filesystem::path& file) {
  CourseOpenResult opened = CourseDocument::open(file);
  // A piece count of zero is the test for nothing read. It comes before anything is replaced, so a
  // failed open leaves the current course, its history and its unsaved mark alone.
  if (opened.document.pieceCount() == 0) {
    message_ = opened.error.empty() ? file.string() + ": nothing could be read" : opened.error;
    eng::logError("editor: " + message_);
    return false;
  }
  const std::string kept = keepUnsaved();
  proof().cancel();
  document_ = std::move(opened.document);
  history_.clear();
  live_.reset();
  // A damaged file is not saved over until the player saves: what was read may be less than was there.
  file_ = opened.error.empty() ? std::optional(file) : std::nullopt;
  selection = EditorSelection::ofPiece(0);
  view = {};
  // What was read from a damaged file counts as unsaved, so opening another course next keeps it
  // as a new file.
  unsaved_ = !opened.error.empty();
  open_ = true;
  provenText.clear();
  message_ = opened.error.empty() ? "Opened " + file.filename().string() : opened.error;
  if (!kept.empty()) message_ += " (the last course's unsaved changes were kept as " + kept + ")";
  if (!opened.error.empty()) eng::logError("editor: " + opened.error);
  ++revision_;
  ++generation_;
  return true;
}

// An open drag is closed first and so becomes its own undo step beneath this one. Nothing is put
// back when change returns false, so a change that refuses must leave the document as it found it.
bool EditorSession::edit(const std::function<bool(CourseDocument&)>& change) {
  endLiveEdit();
  CourseDocument before = document_;
  if (!change(document_)) return false;
  history_.record(before);
  unsaved_ = true;
  message_.clear();
  ++revision_;
  clampSelection();
  return true;
}

// Only the first call that goes through leaves its snapshot in live_; later calls find it and copy
// nothing. A width dragged over 10, 11, 12 is thus one step, back to 10. The history hears of it
// in endLiveEdit(), not here.
bool EditorSession::editLive(const std::function<bool(CourseDocument&)>& change) {
  auto before = live_ ? nullptr : std::make_unique<CourseDocument>(document_);
  if (!change(document_)) return false;
  if (before) live_ = std::move(before);
  unsaved_ = true;
  ++revision_;
  return true;
}

void EditorSession::endLiveEdit() {
  if (!live_) return;
  // Comparing texts means a drag that ends where it began adds no step, and the redo steps
  // survive.
  if (live_->text() != document_.text()) history_.record(*live_);
  live_.reset();
}

bool EditorSession::undo() { return travel(true); }
bool EditorSession::redo() { return travel(false); }

bool EditorSession::travel(bool back) {
  // A drag still open becomes the top step, so undo takes back the drag itself. For redo,
  // recording it clears the redo steps, and there is then nothing to redo.
  endLiveEdit();
  if (!(back ? history_.undo(document_) : history_.redo(document_))) return false;
  unsaved_ = true;
  message_ = back ? "Undone." : "Redone.";
  ++revision_;
  clampSelection();
  return true;
}

void EditorSession::clampSelection() {
  const std::size_t n = document_.pieceCount();
  if (n == 0) {
    selection = EditorSelection::ofCourse();
    return;
  }
  // With piece 4 selected and an undo that leaves 3 pieces, the selection moves to piece 2. This
  // must precede the item test, which uses the piece as an index.
  if (selection.piece >= n) selection.piece = n - 1;
  if (selection.item && *selection.item >= document_.course().pieces[selection.piece].items.size()) selection.item.reset();
}

bool EditorSession::save() {
  endLiveEdit();
  const std::filesystem::path folder = engine().app().persistentDataPath();
  // Its own file when it has one among the player's courses (a file opened from elsewhere is saved
  // as a new course there); a new course never replaces another.
  SaveOutcome out;
  if (file_) out = savePlayerCourseAs(folder, document_, *file_);
  // The second try covers a course without a file and one whose file lies in another folder. When
  // writing fails for a file in the player's own folder, the error is reported instead of a second
  // copy being made.
  if (!file_ || (!out.ok && file_->parent_path() != playerCourseFolder(folder))) out = savePlayerCourse(folder, document_);
  if (!out.ok) {
    message_ = "Not saved: " + out.error;
    eng::logError("editor: " + message_);
    return false;
  }
  file_ = out.file;
  unsaved_ = false;
  // A proof holds for the text it proved, so a saved course is proven only as it was checked.
  if (!provenText.empty() && provenText == document_.text()) CustomProgress::setProven(engine().store(), out.file.stem().string(), provenText);
  ++revision_;
  message_ = "Saved as " + out.file.filename().string();
  eng::logInfo("editor: saved " + out.file.string());
  return true;
}

// Neither file_ nor unsaved_ is touched: for the player, the course is as unsaved as before.
std::optional<std::filesystem::path> EditorSession::writeWorkFile() {
  endLiveEdit();
  const std::filesystem::path folder = engine().app().persistentDataPath() / "editor";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / "work.xml";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string text = document_.text();
  out.write(text.data(), std::streamsize(text.size()));
  out.close();
  // The stream is tested after close(), since buffered bytes may fail to reach the disk only then.
  if (ec || !out) {
    message_ = "Cannot write " + file.string();
    eng::logError("editor: " + message_);
    return std::nullopt;
  }
  return file;
}

CourseProof& EditorSession::proof() {
  if (!proof_) proof_ = std::make_unique<CourseProof>(proofProgram_.empty() ? CourseProof::runningProgram() : proofProgram_);
  return *proof_;
}

void EditorSession::setProofProgram(std::filesystem::path program) {
  proofProgram_ = std::move(program);
  // A running check keeps its object and the program it was made with. Otherwise the object is
  // dropped and the next proof() call makes one with the new path, so a reference from an earlier
  // proof() must not be held across this call.
  if (proof_ && !proof_->running()) proof_.reset();
}
