// The editor's screen: the piece list, the palette, the attribute panel, the top bar (name, undo, redo,
// save, camera, check) and the test-drive bar, kept in step with the editor session; the view is
// rebuilt from the first changed piece on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorSession.h"
#include "engine/core/Behaviour.h"

namespace eng {
class Button;
class Image;
class Object;
class Slider;
class Text;
}  // namespace eng

class EditorCamera;
class EditorCourseView;
class EditorSession;

class EditorScreen : public eng::Behaviour {
 public:
  EditorScreen();
  ~EditorScreen() override;
  std::string_view typeName() const override { return "EditorScreen"; }

  static constexpr int kListRows = 12;
  static constexpr int kAttributeRows = 9;

  struct ListRow {
    eng::Button* button = nullptr;
    eng::Image* frame = nullptr;
    eng::Text* text = nullptr;
  };
  struct AttributeRow {
    eng::Object* root = nullptr;
    eng::Text* name = nullptr;
    eng::Text* value = nullptr;
    eng::Slider* slider = nullptr;
  };
  // Built by the scene builder.
  std::array<ListRow, kListRows> list{};
  std::array<AttributeRow, kAttributeRows> attributes{};
  eng::Text* attributeTitle = nullptr;
  eng::Text* attributeNote = nullptr;
  eng::Object* itemAdder = nullptr;
  eng::Text* itemKindText = nullptr;
  eng::Text* nameText = nullptr;
  eng::Image* nameFrame = nullptr;
  eng::Text* status = nullptr;
  eng::Text* vehicleText = nullptr;
  eng::Text* cameraText = nullptr;
  eng::Text* checkText = nullptr;
  eng::Text* provenMark = nullptr;
  eng::Button* undoButton = nullptr;
  eng::Button* redoButton = nullptr;
  eng::Button* driveHereButton = nullptr;
  eng::Object* checkProgress = nullptr;
  eng::Slider* checkBar = nullptr;
  eng::Text* checkProgressText = nullptr;
  eng::Object* resultPanel = nullptr;
  eng::Text* resultTitle = nullptr;
  eng::Text* resultAutopilot = nullptr;
  eng::Text* resultKeys = nullptr;
  eng::Object* viewRoot = nullptr;
  EditorCamera* camera = nullptr;

  // Buttons' operations.
  void OnMenu();
  void OnNew();
  void OnName();
  void OnUndo();
  void OnRedo();
  void OnSave();
  void OnCheck();
  void OnCamera();
  void OnDrive();
  void OnDriveHere();
  void OnVehiclePrev();
  void OnVehicleNext();
  void SelectRow(int row);
  void ListUp();
  void ListDown();
  void MoveUp();
  void MoveDown();
  void Duplicate();
  void Delete();
  void Insert(int kind);
  void AttributeMinus(int row);
  void AttributePlus(int row);
  void ItemPrev();
  void ItemNext();
  void AddItem();
  void CloseResult();

  /// The view (tests and the bench look at it).
  EditorCourseView* view() const { return view_.get(); }
  /// Milliseconds the last rebuild of the view took.
  double lastRebuildMs() const { return lastRebuildMs_; }

 protected:
  void start() override;
  void update() override;
  void bind(eng::Bindings& b) override;

 private:
  struct Entry;
  struct Field;
  EditorSession& session() const;
  void rebuildView(bool all);
  void refresh();
  void refreshList();
  void refreshAttributes();
  void refreshProof();
  /// Shows a finished check's result (once, also after a test drive it ran through).
  void reportCheck();
  void applySliders();
  void step(int row, int direction);
  void keys();
  void typeName();
  void driveFrom(std::size_t piece);
  void selectionMoved();
  std::vector<Entry> entries() const;
  std::vector<Field> fields() const;
  std::vector<int> ownedVehicles() const;

  std::unique_ptr<EditorCourseView> view_;
  int scroll_ = 0;
  int shownSelected_ = -1;
  /// The selection the view last showed.
  EditorSelection viewSelection_;
  int itemKind_ = 0;
  bool editingName_ = false;
  std::string nameBuffer_;
  /// The course text the panels were last refreshed for.
  std::string shownText_;
  bool dirty_ = true;
  std::uint64_t seenRevision_ = 0, seenGeneration_ = 0;
  std::uint64_t newAskedAt_ = ~std::uint64_t(0);
  std::array<float, kAttributeRows> sliderShown_{};
  double lastRebuildMs_ = 0;
};
