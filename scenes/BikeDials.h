// Dial faces and the needle of the bike's gauges, painted in code.
#pragma once

#include <memory>

namespace eng {
class Texture;
}

/// A light dial face of this many pixels with ticks from stopAngle to 0 (degrees clockwise from the right),
/// the last redFrom share of them red.
std::shared_ptr<eng::Texture> paintDial(int size, float stopAngle, int ticks, float redFrom);
/// A needle pointing right from the middle of its left edge.
std::shared_ptr<eng::Texture> paintNeedle(int length, int thickness);
