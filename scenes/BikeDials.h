// Dial faces and the needle of the bike's gauges, painted in code.
#pragma once

#include <memory>

namespace eng {
class Engine;
class Texture;
}  // namespace eng

/// A light dial face of this many pixels with ticks from stopAngle to 0 (degrees clockwise from the right),
/// the last redFrom share of them red.
std::shared_ptr<eng::Texture> paintDial(int size, float stopAngle, int ticks, float redFrom);
/// A needle pointing right from the middle of its left edge.
std::shared_ptr<eng::Texture> paintNeedle(int length, int thickness);

/// The bike's speed and rev dial faces and its needle, painted once per process and shared.
struct BikeDialFaces {
  std::shared_ptr<eng::Texture> speed, rev, needle;
};
BikeDialFaces bikeDialFaces(eng::Engine& engine);
/// Queues them to be painted in the frames before the gameplay scene asks for them.
void prepareBikeDialFaces(eng::Engine& engine);
