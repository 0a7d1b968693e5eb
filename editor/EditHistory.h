// Undo and redo of a course document, as whole document texts: a course file is a few kilobytes, and
// a text restored is the document byte for byte as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "editor/CourseDocument.h"

class EditHistory {
 public:
  explicit EditHistory(std::size_t depth = 200) : depth_(depth < 1 ? 1 : depth) {}

  /// Call with the document as it was just before an edit that went through; clears the redo steps.
  void record(const CourseDocument& before);
  /// Runs an edit and records it when it goes through (an edit returns false when refused).
  bool apply(CourseDocument& document, const std::function<bool(CourseDocument&)>& edit);
  /// Puts the document back one step; false (and nothing changed) with nothing to undo.
  bool undo(CourseDocument& document);
  bool redo(CourseDocument& document);
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  std::size_t undoSteps() const { return undo_.size(); }
  void clear();

 private:
  void push(std::string before);
  /// Moves the document one step along: from the top of from, keeping what it was on to.
  bool step(std::vector<std::string>& from, std::vector<std::string>& to, CourseDocument& document);

  std::size_t depth_;
  std::vector<std::string> undo_, redo_;
};
