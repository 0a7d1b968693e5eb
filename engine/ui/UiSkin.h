// The UI's own look, drawn by code into one texture: rounded shaded frames for buttons and panels,
// slider parts, and the game's icons.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace eng {

enum class Icon { Lock, Coin, SoundOn, SoundOff, ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Pause, Play, Home, Restart, Close, Star, Check, Settings, Grid, GamePad, Count };

class UiSkin {
 public:
  /// Built on first use (a few milliseconds), then shared.
  static const UiSkin& get();

  /// Every sprite lies on this texture, so a screen of them draws in one call.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// A plain white patch: plain-coloured images use it.
  const std::shared_ptr<Sprite>& white() const { return white_; }
  /// Nine-slice frames (tint them with the image colour): a raised button, a panel, a slider track
  /// and fill.
  const std::shared_ptr<Sprite>& button() const { return button_; }
  const std::shared_ptr<Sprite>& panel() const { return panel_; }
  const std::shared_ptr<Sprite>& track() const { return track_; }
  const std::shared_ptr<Sprite>& fill() const { return fill_; }
  /// A round slider knob and a round raised button.
  const std::shared_ptr<Sprite>& knob() const { return knob_; }
  const std::shared_ptr<Sprite>& roundButton() const { return roundButton_; }
  /// White icons (the coin is gold); tint them with the image colour.
  const std::shared_ptr<Sprite>& icon(Icon i) const { return icons_[std::size_t(i)]; }
  static std::string_view iconName(Icon i);

 private:
  UiSkin();
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Sprite> white_, button_, panel_, track_, fill_, knob_, roundButton_;
  std::array<std::shared_ptr<Sprite>, std::size_t(Icon::Count)> icons_;
};

}  // namespace eng
