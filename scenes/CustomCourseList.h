// The main menu's way into the player's own courses: CREATE opens the editor, and the CUSTOM list
// beside the three modes plays or edits the courses in the player's course folder.
#pragma once

#include <array>
#include <vector>

#include "editor/PlayerCourses.h"
#include "engine/core/Behaviour.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class CustomCourseList : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CustomCourseList"; }

  static constexpr int kRows = 6;
  struct Row {
    eng::Object* root = nullptr;
    eng::Text* name = nullptr;
    eng::Text* details = nullptr;
    eng::Button* play = nullptr;
  };
  std::array<Row, kRows> rows{};
  eng::Object* panel = nullptr;
  eng::Object* modePanel = nullptr;
  /// The menu's first screen, left when the menu opens at this list.
  eng::Object* mainPanel = nullptr;
  eng::Text* empty = nullptr;
  eng::Text* page = nullptr;

  void OnCreate();
  void OnCustom();
  void OnCustomBack();
  void PlayCustom(int row);
  void EditCustom(int row);
  void PagePrev();
  void PageNext();

  /// The courses shown (read again each time the list opens).
  const std::vector<PlayerCourseEntry>& courses() const { return courses_; }

 protected:
  void start() override;
  void update() override;
  void bind(eng::Bindings& b) override;

 private:
  void refresh();
  std::vector<PlayerCourseEntry> courses_;
  int first_ = 0;
};
