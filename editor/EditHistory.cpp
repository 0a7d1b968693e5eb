#include "editor/EditHistory.h"

void EditHistory::record(const CourseDocument& before) {
  undo_.push_back(before.text());
  if (undo_.size() > depth_) undo_.erase(undo_.begin());
  redo_.clear();
}

bool EditHistory::undo(CourseDocument& document) {
  if (undo_.empty()) return false;
  CourseOpenResult back = CourseDocument::fromText(undo_.back(), document.name());
  if (!back.error.empty()) return false;
  redo_.push_back(document.text());
  undo_.pop_back();
  document.replaceWith(std::move(back.document));
  return true;
}

bool EditHistory::redo(CourseDocument& document) {
  if (redo_.empty()) return false;
  CourseOpenResult next = CourseDocument::fromText(redo_.back(), document.name());
  if (!next.error.empty()) return false;
  undo_.push_back(document.text());
  redo_.pop_back();
  document.replaceWith(std::move(next.document));
  return true;
}

void EditHistory::clear() {
  undo_.clear();
  redo_.clear();
}
