// The course being edited, its undo history, the selection and the view, kept in an engine module so
// that a test drive (another scene) comes back to the editor exactly where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/CourseDocument.h"
#include "editor/CourseProof.h"
#include "editor/EditHistory.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

/// What the editor has selected: the course itself (its look and width), a piece, or an item on one.
struct EditorSelection {
  bool course = false;
  std::size_t piece = 0;
  std::optional<std::size_t> item;

  static EditorSelection ofCourse() { return {true, 0, std::nullopt}; }
  static EditorSelection ofPiece(std::size_t piece) { return {false, piece, std::nullopt}; }
  static EditorSelection of(bool course, std::size_t piece, std::optional<std::size_t> item) { return {course, piece, item}; }
};

/// Where the editor's camera was, so a test drive hands the same view back.
struct EditorViewState {
  bool known = false;
  bool fly = false;
  eng::Vec3 target{0.0f};
  float yaw = 30, pitch = 35, distance = 160;
  eng::Vec3 flyPosition{0.0f};
  float flyYaw = 0, flyPitch = 15;
};

class EditorSession : public eng::EngineModule {
 public:
  using eng::EngineModule::EngineModule;

  /// Whether a course is open (the editor opened at least once since the program started).
  bool open() const { return open_; }
  /// A new course of start, straight and finish. Unsaved changes to the course open now are kept as a
  /// new course of the player's unless discard is set (the player said so).
  void startBlank(std::string name, bool discard = false);
  /// Opens a file; a damaged one opens with whatever could be read, and message() has the loader's
  /// "file:line: why". False when nothing could be read at all. Unsaved changes are kept as for startBlank.
  bool openFile(const std::filesystem::path& file);

  const CourseDocument& document() const { return document_; }
  /// For the view's rebuild bookkeeping only; edits go through edit().
  CourseDocument& documentForView() { return document_; }
  /// Applies an edit; when it goes through, the step is recorded for undo and the course is unsaved.
  bool edit(const std::function<bool(CourseDocument&)>& change);
  /// A change made over many frames (a slider dragged) counts as one undo step: begin it once, apply
  /// with editLive(), end it when the pointer lets go.
  bool editLive(const std::function<bool(CourseDocument&)>& change);
  void endLiveEdit();
  bool undo();
  bool redo();
  bool canUndo() const { return history_.canUndo() || live_ != nullptr; }
  bool canRedo() const { return history_.canRedo(); }

  /// Saves to the course's own file in the player's course folder, or as a new course there when it
  /// has none; message() says where or why not.
  bool save();
  /// Writes the course as it is now to the editor's own work file (for a test drive or a check),
  /// never a course of the player's list. Empty on failure, message() saying why.
  std::optional<std::filesystem::path> writeWorkFile();
  bool unsaved() const { return unsaved_; }
  const std::optional<std::filesystem::path>& file() const { return file_; }

  /// Rises with every change to the document, its file or the message (the screen redraws on it).
  std::uint64_t revision() const { return revision_; }
  /// Rises when another course replaces the document (the view is then made again whole).
  std::uint64_t generation() const { return generation_; }

  /// The status line the editor shows (what was saved, what went wrong).
  const std::string& message() const { return message_; }
  void setMessage(std::string m) {
    message_ = std::move(m);
    ++revision_;
  }

  EditorSelection selection;
  /// Keeps the selection on something that exists.
  void clampSelection();
  EditorViewState view;
  /// The vehicle test drives and checks use.
  int vehicle = 0;
  /// The first piece of the last test drive (0: from the start).
  std::size_t driveFrom = 0;

  /// CHECK, running in a process of its own; made on first use.
  CourseProof& proof();
  /// The program CHECK runs (the running one unless set: a bench or test names the game's program).
  void setProofProgram(std::filesystem::path program);
  /// The course text a finished check proved (a later edit makes the mark stale).
  std::string provenText;
  /// The text the last check was started on, and whether its result is still to be shown (a check
  /// goes on through a test drive).
  std::string checkedText;
  bool checkUnreported = false;

 private:
  /// Keeps the unsaved changes of the course open now as a new course; the file's name, or empty.
  std::string keepUnsaved();
  /// One step back (undo) or forward (redo) in the history.
  bool travel(bool back);

  CourseDocument document_;
  EditHistory history_{200};
  std::unique_ptr<CourseDocument> live_;
  std::optional<std::filesystem::path> file_;
  std::unique_ptr<CourseProof> proof_;
  std::filesystem::path proofProgram_;
  std::string message_;
  bool open_ = false;
  std::uint64_t revision_ = 0, generation_ = 0;
  bool unsaved_ = false;
};
