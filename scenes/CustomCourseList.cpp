// The CUSTOM list and the CREATE button.
#include "scenes/CustomCourseList.h"

#include <algorithm>
#include <cstdio>

#include "editor/CustomRun.h"
#include "editor/EditorSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/MenuReturn.h"
#include "progress/SceneNames.h"

void CustomCourseList::bind(eng::Bindings& b) {
  b.op("OnCreate", &CustomCourseList::OnCreate)
      .op("OnCustom", &CustomCourseList::OnCustom)
      .op("OnCustomBack", &CustomCourseList::OnCustomBack)
      .op("PlayCustom", &CustomCourseList::PlayCustom)
      .op("EditCustom", &CustomCourseList::EditCustom)
      .op("PagePrev", &CustomCourseList::PagePrev)
      .op("PageNext", &CustomCourseList::PageNext);
}

void CustomCourseList::OnCreate() {
  // An editor session open from earlier in this run goes on where it was.
  engine().loadScene(SceneNames::Editor);
}

void CustomCourseList::OnCustom() {
  courses_ = listPlayerCourses(engine().app().persistentDataPath(), &engine().store());
  first_ = 0;
  if (modePanel) modePanel->setActive(false);
  if (panel) panel->setActive(true);
  refresh();
}

void CustomCourseList::OnCustomBack() {
  if (panel) panel->setActive(false);
  if (modePanel) modePanel->setActive(true);
}

void CustomCourseList::start() {
  // A custom run's LEVELS button comes back to this list, as a shipped level's comes back to its own.
  if (!MenuReturn::toCustomList) return;
  MenuReturn::toCustomList = false;
  if (mainPanel) mainPanel->setActive(false);
  OnCustom();
}

void CustomCourseList::update() {
  // The back key leaves the list for the modes, as the level lists do.
  if (panel && panel->activeInHierarchy() && engine().input().takeKeyDown(eng::Key::Escape)) OnCustomBack();
}

void CustomCourseList::PlayCustom(int row) {
  const int i = first_ + row;
  if (row < 0 || i >= int(courses_.size()) || !courses_[std::size_t(i)].error.empty()) return;
  chooseCustomRun(engine(), {.file = courses_[std::size_t(i)].file});
  engine().loadScene(SceneNames::GamePlay);
}

void CustomCourseList::EditCustom(int row) {
  const int i = first_ + row;
  if (row < 0 || i >= int(courses_.size())) return;
  // A damaged file opens too, with the loader's message and whatever could be read.
  if (engine().module<EditorSession>().openFile(courses_[std::size_t(i)].file)) engine().loadScene(SceneNames::Editor);
}

void CustomCourseList::PagePrev() {
  first_ = std::max(0, first_ - kRows);
  refresh();
}

void CustomCourseList::PageNext() {
  if (first_ + kRows < int(courses_.size())) first_ += kRows;
  refresh();
}

void CustomCourseList::refresh() {
  for (int r = 0; r < kRows; ++r) {
    Row& row = rows[std::size_t(r)];
    const int i = first_ + r;
    if (!row.root) continue;
    row.root->setActive(i < int(courses_.size()));
    if (i >= int(courses_.size())) continue;
    const PlayerCourseEntry& c = courses_[std::size_t(i)];
    row.name->text = c.name;
    std::string details;
    if (!c.error.empty()) {
      details = "DAMAGED: EDIT TO MEND";
    } else {
      if (const auto best = c.best) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "BEST %.1f s", *best);
        details = buf;
      } else {
        details = "NOT FINISHED YET";
      }
      if (c.proven) details += "   PROVEN";
    }
    row.details->text = details;
    row.play->interactable = c.error.empty();
  }
  if (empty) empty->object().setActive(courses_.empty());
  if (page) {
    const int pages = std::max(1, (int(courses_.size()) + kRows - 1) / kRows);
    page->text = std::to_string(first_ / kRows + 1) + " / " + std::to_string(pages);
  }
}
