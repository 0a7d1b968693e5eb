// Procedural meshes for tracks: wedge ramps, tube and half-pipe segments, and curved road pieces.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

/// A wedge rising along +z: bottom at y = 0, centred in x and z, low edge at z = -length/2.
struct RampDef {
  float width = 4;
  float length = 8;
  float height = 2;
};

/// A pipe along z, centred in z, with its inner bottom at y = 0 (the axis is at y = radius). The arc is
/// centred on the bottom: 360 degrees makes a closed tube, 180 a half-pipe open at the top. Texture
/// coordinates are in metres.
struct PipeDef {
  float radius = 5;
  float thickness = 0.4f;
  float length = 10;
  float arcDegrees = 360;
  int segments = 32;
};

/// A road piece that starts at the origin heading +z and turns by angleDegrees around a centre line of
/// this radius (positive turns right, towards +x). The top surface is at y = 0 at the start; rise lifts
/// the end; bank tilts the road about its centre line with the outer edge up. Texture u runs across the
/// road (0 on the left edge, 1 on the right), v along it in road widths.
struct CurvedRoadDef {
  float width = 8;
  float thickness = 0.4f;
  float radius = 20;
  float angleDegrees = 90;
  float bankDegrees = 0;
  float rise = 0;
  /// 0 picks one segment per 6 degrees.
  int segments = 0;
};

std::shared_ptr<Mesh> makeRamp(const RampDef& def = {});
std::shared_ptr<Mesh> makePipe(const PipeDef& def);
/// A closed pipe (arc 360).
std::shared_ptr<Mesh> makeTube(PipeDef def = {});
/// The lower half of a pipe (arc 180).
std::shared_ptr<Mesh> makeHalfPipe(PipeDef def = {});
std::shared_ptr<Mesh> makeCurvedRoad(const CurvedRoadDef& def = {});

}  // namespace eng
