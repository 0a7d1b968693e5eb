// GUI state and the command list of the frame.
#include "engine/gui/Gui.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {
// Holds the GUI's state in one shared object and turns each drawing call into a GuiCommand with
// its own copy of the colour and matrix current at that moment, so later changes don't alter what
// was already recorded. beginFrame empties the list and opens recording; endFrame only closes it,
// which leaves the last frame's commands readable for a replay.
struct State {
  Vec4 color{1};
  Mat4 matrix{1.0f};
  int width = 1280, height = 720;
  bool open = false;
  std::vector<GuiCommand> commands;
};
State& state() {
  static State s;
  return s;
}

void record(GuiCommand::Kind kind, const Rect& rect, std::string_view text, const GuiStyle& style,
            std::shared_ptr<Texture> texture = nullptr, ScaleMode mode = ScaleMode::StretchToFill) {
  State& s = state();
  // Calls outside a frame are dropped here, so they can't add to a list kept for replay.
  if (!s.open) return;
  GuiCommand c;
  c.kind = kind;
  c.rect = rect;
  c.text = std::string(text);
  c.style = style;
  c.color = s.color;
  c.matrix = s.matrix;
  c.texture = std::move(texture);
  c.scaleMode = mode;
  s.commands.push_back(std::move(c));
}
}  // namespace

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
  record(GuiCommand::Kind::Label, rect, text, style);
}

void Gui::box(const Rect& rect, std::string_view text, const GuiStyle& style) {
  record(GuiCommand::Kind::Box, rect, text, style);
}

void Gui::drawTexture(const Rect& rect, std::shared_ptr<Texture> texture, ScaleMode mode) {
  // Drawing dereferences a Texture command's texture without a check, so a null one must never be
  // recorded.
  if (!texture) return;
  record(GuiCommand::Kind::Texture, rect, {}, GuiStyle::label(), std::move(texture), mode);
}

const Vec4& Gui::color() { return state().color; }
void Gui::setColor(const Vec4& c) { state().color = c; }
const Mat4& Gui::matrix() { return state().matrix; }
void Gui::setMatrix(const Mat4& m) { state().matrix = m; }

void Gui::rotateAroundPivot(float degrees, Vec2 pivot) {
  // In pixels with y down, a turn by a positive angle about z is clockwise on screen.
  const Mat4 turn = glm::translate(Mat4(1.0f), Vec3(pivot, 0)) *
                    glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3(0, 0, 1)) *
                    glm::translate(Mat4(1.0f), Vec3(-pivot, 0));
  // Multiplying on the left applies the turn after the current matrix, so the pivot is in screen
  // pixels, not in the matrix's own coordinates. With an identity matrix, 90 degrees about (10, 0)
  // takes (20, 0) to (10, 10).
  state().matrix = turn * state().matrix;
}

void Gui::scaleAroundPivot(Vec2 scale, Vec2 pivot) {
  const Mat4 s = glm::translate(Mat4(1.0f), Vec3(pivot, 0)) * glm::scale(Mat4(1.0f), Vec3(scale, 1)) *
                 glm::translate(Mat4(1.0f), Vec3(-pivot, 0));
  // Same order as in rotateAroundPivot: scaling by 2 about (10, 10) takes a point shown at (15,
  // 10) to (20, 10).
  state().matrix = s * state().matrix;
}

Vec2 Gui::transformPoint(Vec2 p) { return Vec2(state().matrix * Vec4(p, 0, 1)); }

int Gui::screenWidth() { return state().width; }
int Gui::screenHeight() { return state().height; }

void Gui::beginFrame(int w, int h) {
  State& s = state();
  s.color = Vec4(1);
  s.matrix = Mat4(1.0f);
  s.width = w;
  s.height = h;
  s.commands.clear();
  s.open = true;
}

void Gui::setScreenSize(int w, int h) {
  state().width = w;
  state().height = h;
}

void Gui::endFrame() { state().open = false; }
bool Gui::inFrame() { return state().open; }
const std::vector<GuiCommand>& Gui::commands() { return state().commands; }

}  // namespace eng
