// The immediate-mode GUI: labels, boxes and textures placed in pixel rectangles (origin top-left) during
// the GUI pass, with a tint colour and a transform that can be turned about a pivot.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"
#include "engine/image/Rect.h"

namespace eng {

class Texture;

enum class ScaleMode { StretchToFill, ScaleToFit, ScaleAndCrop };

/// What one GUI call asked for, kept with the colour and transform current at the call.
struct GuiCommand {
  enum class Kind { Label, Box, Texture };
  Kind kind = Kind::Label;
  Rect rect;
  std::string text;
  GuiStyle style;
  Vec4 color{1};
  Mat4 matrix{1.0f};
  std::shared_ptr<Texture> texture;
  ScaleMode scaleMode = ScaleMode::StretchToFill;
};

/// Called from behaviours' onGUI. Outside a GUI frame the drawing calls do nothing. The colour and the
/// transform start each frame as white and identity; they are not reset between behaviours.
class Gui {
 public:
  static void label(const Rect& rect, std::string_view text, const GuiStyle& style = GuiStyle::label());
  static void box(const Rect& rect, std::string_view text, const GuiStyle& style = GuiStyle::box());
  /// The texture is tinted with the GUI colour.
  static void drawTexture(const Rect& rect, std::shared_ptr<Texture> texture, ScaleMode mode = ScaleMode::StretchToFill);

  /// Tints everything drawn after it.
  static const Vec4& color();
  static void setColor(const Vec4& color);
  /// The transform applied to everything drawn after it (in pixels, y down). Save it by reading it and
  /// restore it by setting it back.
  static const Mat4& matrix();
  static void setMatrix(const Mat4& m);
  /// Turns what follows about a pivot (pixels); positive degrees turn clockwise on screen.
  static void rotateAroundPivot(float degrees, Vec2 pivot);
  static void scaleAroundPivot(Vec2 scale, Vec2 pivot);
  /// A GUI point after the current transform.
  static Vec2 transformPoint(Vec2 p);

  /// The screen in pixels.
  static int screenWidth();
  static int screenHeight();

  // The frame, driven by the GUI module (and by tests).
  static void beginFrame(int screenWidth, int screenHeight);
  /// The screen changed size during the frame (F11): the GUI pass still to come lays out for the new one.
  static void setScreenSize(int screenWidth, int screenHeight);
  static void endFrame();
  static bool inFrame();
  /// The calls of the current (or last) frame, in order.
  static const std::vector<GuiCommand>& commands();
};

}  // namespace eng
