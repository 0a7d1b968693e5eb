// Track pieces built from their definitions.
#include "engine/render/TrackShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace eng {

namespace {
// Builds ramp, pipe and curved road meshes by feeding faces to a MeshBuilder and finishing it into
// a named mesh. Pipes and roads are swept: a cross-section is evaluated at successive angles, and
// neighbouring sections are joined by quads. Many faces are passed with an outward direction, so
// their corners can be listed in a convenient order. Closed tubes and half-pipes are the same
// sweep with a fixed arc.
constexpr float kPi = 3.14159265358979f;
float radians(float d) { return d * kPi / 180.0f; }
}  // namespace

std::shared_ptr<Mesh> makeRamp(const RampDef& def) {
  MeshBuilder b;
  const float w = def.width * 0.5f, l = def.length * 0.5f, h = def.height;
  // Slope, seen from the low end.
  b.quadFace({-w, 0, -l}, {-w, h, l}, {w, h, l}, {w, 0, -l}, {def.width, std::hypot(def.length, h)});
  // High end, seen from behind.
  b.quadFace({w, 0, l}, {w, h, l}, {-w, h, l}, {-w, 0, l}, {def.width, h});
  // Bottom, seen from below.
  b.quadFace({-w, 0, l}, {-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {def.width, def.length});
  // The two triangular sides, with texture coordinates in metres: length along the base, height
  // upward.
  b.orientedTriangle({w, 0, -l}, {w, h, l}, {w, 0, l}, {1, 0, 0}, {0, 0}, {def.length, h}, {def.length, 0});
  b.orientedTriangle({-w, 0, -l}, {-w, h, l}, {-w, 0, l}, {-1, 0, 0}, {0, 0}, {def.length, h}, {def.length, 0});
  return b.finish("Ramp");
}

std::shared_ptr<Mesh> makePipe(const PipeDef& def) {
  MeshBuilder b;
  const int seg = std::max(def.segments, 3);
  const float arc = std::clamp(def.arcDegrees, 1.0f, 360.0f);
  // Negative thickness counts as zero, so the outer radius never drops below the inner one.
  const float R = def.radius, Ro = def.radius + std::max(def.thickness, 0.0f), z0 = -def.length * 0.5f, z1 = -z0;
  const bool closed = arc >= 359.999f;
  // Angle 0 is the bottom of the pipe: there the inner surface is at y = 0 and the outer one at R
  // - Ro, below it. Positive angles climb towards +x.
  auto at = [&](float theta, float r, float z) { return Vec3(r * std::sin(theta), R - r * std::cos(theta), z); };
  // Starting at minus half the arc centres it on the bottom: 180 degrees runs from -90 to 90.
  const float t0 = -radians(arc) * 0.5f, dt = radians(arc) / float(seg);
  for (int i = 0; i < seg; ++i) {
    const float ta = t0 + dt * float(i), tb = ta + dt, tm = ta + dt * 0.5f;
    // Points from the middle of the segment to the axis; negated, it serves the outer surface.
    const Vec3 inward(-std::sin(tm), std::cos(tm), 0);
    const float ua = ta * R, ub = tb * R;
    // Inner surface faces the axis, outer surface faces away.
    b.orientedQuad(at(ta, R, z0), at(ta, R, z1), at(tb, R, z1), at(tb, R, z0), inward, {ua, z0}, {ua, z1}, {ub, z1},
                   {ub, z0});
    b.orientedQuad(at(ta, Ro, z0), at(ta, Ro, z1), at(tb, Ro, z1), at(tb, Ro, z0), -inward, {ua, z0}, {ua, z1},
                   {ub, z1}, {ub, z0});
    // The two end rims.
    for (float z : {z0, z1})
      b.orientedQuad(at(ta, R, z), at(ta, Ro, z), at(tb, Ro, z), at(tb, R, z), {0, 0, z > 0 ? 1.0f : -1.0f},
                     {ua, 0}, {ua, def.thickness}, {ub, def.thickness}, {ub, 0});
  }
  if (!closed) {
    // The long edges of an open pipe face along the arc.
    for (float theta : {t0, -t0}) {
      const float sign = theta > 0 ? 1.0f : -1.0f;
      // The derivative of the position by angle, flipped at the negative end so that both edges
      // face out of the arc.
      const Vec3 along(std::cos(theta) * sign, std::sin(theta) * sign, 0);
      b.orientedQuad(at(theta, R, z0), at(theta, R, z1), at(theta, Ro, z1), at(theta, Ro, z0), along, {0, z0},
                     {0, z1}, {def.thickness, z1}, {def.thickness, z0});
    }
  }
  return b.finish(closed ? "Tube" : "HalfPipe");
}

std::shared_ptr<Mesh> makeTube(PipeDef def) {
  def.arcDegrees = 360;
  return makePipe(def);
}

std::shared_ptr<Mesh> makeHalfPipe(PipeDef def) {
  def.arcDegrees = 180;
  return makePipe(def);
}

std::shared_ptr<Mesh> makeCurvedRoad(const CurvedRoadDef& def) {
  MeshBuilder b;
  const float total = radians(std::clamp(def.angleDegrees, -360.0f, 360.0f));
  const float side = total < 0 ? -1.0f : 1.0f;  // +1 turns right
  // A 90 degree turn gets ceil(90 / 6) = 15 segments; small angles still get 2.
  const int seg = def.segments > 0 ? def.segments : std::max(2, int(std::ceil(std::abs(def.angleDegrees) / 6.0f)));
  // The radius stays just above half the width, so the inner edge cannot reach or cross the
  // turning centre.
  const float R = std::max(def.radius, def.width * 0.5f + 0.01f), halfW = def.width * 0.5f, T = def.thickness;
  const Vec3 centre(side * R, 0, 0);
  // In a right turn a positive bank gives a negative angle, which lowers the right edge and raises
  // the left, outer one. A left turn mirrors this.
  const float phi = -side * radians(def.bankDegrees);
  struct Station {
    Vec3 left, right, leftBottom, rightBottom, heading, up, across;
    float v;
  };
  auto station = [&](int k) {
    const float f = float(k) / float(seg), theta = std::abs(total) * f;
    // At theta 0 the arc term cancels the centre, so the road starts at the origin. Rise grows
    // linearly with the fraction of the turn.
    const Vec3 p = centre + R * Vec3(-side * std::cos(theta), 0, std::sin(theta)) + Vec3(0, def.rise * f, 0);
    const Vec3 heading = glm::normalize(Vec3(side * std::sin(theta), 0, std::cos(theta)));
    const Vec3 right(heading.z, 0, -heading.x);
    const Vec3 across = right * std::cos(phi) + Vec3(0, 1, 0) * std::sin(phi);
    // Tilted together with across and kept perpendicular to it, so the thickness is measured
    // square to the banked surface, not straight down.
    const Vec3 up = Vec3(0, 1, 0) * std::cos(phi) - right * std::sin(phi);
    Station s;
    s.left = p - across * halfW;
    s.right = p + across * halfW;
    s.leftBottom = s.left - up * T;
    s.rightBottom = s.right - up * T;
    s.heading = heading;
    s.up = up;
    s.across = across;
    // Arc length along the centre line divided by the width: radius 20, 90 degrees and width 8
    // give 31.4 / 8, about 3.9.
    s.v = R * theta / std::max(def.width, 0.01f);
    return s;
  };
  Station prev = station(0);
  const float tv = T / std::max(def.width, 0.01f);
  {
    const Vec3 back = -prev.heading;
    b.orientedQuad(prev.left, prev.right, prev.rightBottom, prev.leftBottom, back, {0, 0}, {1, 0}, {1, tv}, {0, tv});
  }
  for (int k = 1; k <= seg; ++k) {
    const Station s = station(k);
    // Averaging the directions of both stations gives one that suits the whole segment between
    // them.
    const Vec3 up = glm::normalize(prev.up + s.up), across = glm::normalize(prev.across + s.across);
    b.orientedQuad(prev.left, s.left, s.right, prev.right, up, {0, prev.v}, {0, s.v}, {1, s.v}, {1, prev.v});
    b.orientedQuad(prev.leftBottom, s.leftBottom, s.rightBottom, prev.rightBottom, -up, {0, prev.v}, {0, s.v},
                   {1, s.v}, {1, prev.v});
    b.orientedQuad(prev.right, s.right, s.rightBottom, prev.rightBottom, across, {0, prev.v}, {0, s.v}, {tv, s.v},
                   {tv, prev.v});
    b.orientedQuad(prev.left, s.left, s.leftBottom, prev.leftBottom, -across, {0, prev.v}, {0, s.v}, {tv, s.v},
                   {tv, prev.v});
    // Each station is reused as the start of the next segment, so neighbouring segments share
    // exact corner positions. After the loop it holds the far end, which the closing cap needs.
    prev = s;
  }
  b.orientedQuad(prev.left, prev.right, prev.rightBottom, prev.leftBottom, prev.heading, {0, 0}, {1, 0}, {1, tv},
                 {0, tv});
  return b.finish("CurvedRoad");
}

}  // namespace eng
