// The bike's readout: speed, gear, the ESP and reverse lamps, and the keyboard help.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>

#include "bike/BikeController.h"
#include "engine/core/Object.h"
#include "engine/gui/Gui.h"

namespace {
constexpr eng::Vec4 kBlack{0, 0, 0, 1};
constexpr eng::Vec4 kWhite{1, 1, 1, 1};
constexpr eng::Vec4 kGreen{0, 1, 0, 1};
constexpr eng::Vec4 kRed{1, 0, 0, 1};
constexpr eng::Vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

struct HelpBox {
  float y, width;
  const char* text;
};
constexpr HelpBox kHelp[] = {
    {10, 180, "A,W,S,D - main control"},
    {25, 220, "2 - more power to accelerate"},
    {40, 120, "X - rear brake"},
    {55, 320, "Q,E,F,V - shift center of mass of biker"},
    {70, 320, "R - restart / RightShift+R - full restart"},
    {85, 180, "RMB - rotate camera around"},
    {100, 120, "Z - turn on/off ESP"},
    {115, 320, "C - toggle reverse"},
    {130, 320, "Esc - return to main menu"},
};
}  // namespace

void BikeController::onGUI() {
  using eng::Gui;
  if (readoutPanel && !readoutPanel->activeInHierarchy()) return;
  const float W = float(Gui::screenWidth()), H = float(Gui::screenHeight());
  eng::GuiStyle big, middle, small;
  big.fontSize = 40;
  middle.fontSize = 22;
  small.fontSize = 14;
  Gui::setColor(kBlack);
  // A whole number, halves away from zero.
  Gui::label({0.875f * W, 0.9f * H, 120, 80}, std::to_string(std::lround(bikeSpeed)), big);
  Gui::label({0.76f * W, 0.88f * H, 60, 80}, std::to_string(CurrentGear + 1), big);
  Gui::setColor(ESP ? kGreen : kGrey);
  Gui::label({0.885f * W, 0.86f * H, 60, 40}, "ESP", middle);
  Gui::setColor(isReverseOn ? kRed : kGrey);
  Gui::label({0.885f * W, 0.96f * H, 60, 40}, "REAR", small);
  Gui::setColor(kWhite);
  // One panel behind all the help lines: the rows are 15 apart, too close for a box each, and our font
  // runs wider than the widths were laid out for, so the panel grows to hold the longest line.
  float width = 0;
  for (const HelpBox& b : kHelp) width = std::max({width, b.width, 7.2f * float(std::strlen(b.text)) + 14});
  eng::GuiStyle panel = eng::GuiStyle::box();
  Gui::box({6, kHelp[0].y - 4, width + 8, kHelp[std::size(kHelp) - 1].y - kHelp[0].y + 24}, "", panel);
  eng::GuiStyle line;
  line.fontSize = 13;
  line.alignment = eng::TextAlign::MiddleLeft;
  for (const HelpBox& b : kHelp) Gui::label({14, b.y, width, 15}, b.text, line);
  Gui::setColor(kBlack);
}
