/*
 * Keeps undo and redo as whole course texts: a new edit pushes the text from before it and empties
 * redo, while a step parses the newest text of one stack and puts the current one on the other.
 */
#include "editor/EditHistory.h"

void EditHistory::record(const CourseDocument& before) { push(before.text()); }

void EditHistory::push(std::string before) {
  undo_.push_back(std::move(before));
  if (undo_.size() > depth_) undo_.erase(undo_.begin());
  redo_.clear();
}

bool EditHistory::apply(CourseDocument& document, const std::function<bool(CourseDocument&)>& edit) {
  std::string before = document.text();
  if (!edit(document)) return false;
  push(std::move(before));
  return true;
}

bool EditHistory::step(std::vector<std::string>& from, std::vector<std::string>& to, CourseDocument& document) {
  if (from.empty()) return false;
  CourseOpenResult back = CourseDocument::fromText(from.back(), document.name());
  // Checked before either stack is touched, so a text that does not parse leaves history and
  // document as they were.
  if (!back.error.empty()) return false;
  to.push_back(document.text());
  from.pop_back();
  document.replaceWith(std::move(back.document));
  return true;
}

bool EditHistory::undo(CourseDocument& document) { return step(undo_, redo_, document); }
bool EditHistory::redo(CourseDocument& document) { return step(redo_, undo_, document); }

void EditHistory::clear() {
  undo_.clear();
  redo_.clear();
}
