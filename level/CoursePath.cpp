// Laying a course: each piece is shaped in its own frame (x right, y up, z forward, starting level at
// the origin) and ends level, so pieces join without kinks; the finish piece is a Dubins path (arc,
// straight, arc) that lands exactly on the end point along its heading.
#include "level/CoursePath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <tuple>

namespace {
using eng::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr float kG = 9.81f;
constexpr float kDeg = kPi / 180;
constexpr float kTopSpeed = 150;
// Sideways grip the autopilot plans curves with (the cars manage about 1 g on the flat).
constexpr float kCurveGrip = 0.7f;

float smooth(float t) { return t * t * (3 - 2 * t); }
float smoothSlope(float t) { return 6 * t * (1 - t); }

struct Local {
  Vec3 p{0.0f};
  Vec3 f{0, 0, 1};
  Vec3 up{0, 1, 0};
  Surface surface = Surface::Road;
  float speed = kTopSpeed;
};

struct PieceShape {
  std::vector<Local> points;  // first at the start, last at the end
  Vec3 endPosition{0.0f};
  float endYaw = 0;  // degrees turned
  float width = 0;
  float radius = 0;
};

Vec3 upFor(const Vec3& f, const Vec3& rightHint) {
  Vec3 up = glm::cross(f, rightHint);
  const float len = glm::length(up);
  return len > 1e-6f ? up / len : Vec3(0, 1, 0);
}

float curveSpeed(float radius) { return std::min(kTopSpeed, std::sqrt(kCurveGrip * kG * radius) * 3.6f); }

void straight(PieceShape& s, float length, Surface surface, float speed) {
  const int n = std::max(1, int(std::ceil(length / 4)));
  for (int i = 0; i <= n; ++i) s.points.push_back({{0, 0, length * float(i) / float(n)}, {0, 0, 1}, {0, 1, 0}, surface, speed});
  s.endPosition = {0, 0, length};
}

void slope(PieceShape& s, float length, float rise) {
  const int n = std::max(2, int(std::ceil(length / 3)));
  for (int i = 0; i <= n; ++i) {
    const float t = float(i) / float(n);
    const float dydz = rise * smoothSlope(t) / length;
    const Vec3 f = glm::normalize(Vec3(0, dydz, 1));
    s.points.push_back({{0, rise * smooth(t), length * t}, f, upFor(f, {1, 0, 0}), Surface::Road, kTopSpeed});
  }
  s.endPosition = {0, rise, length};
}

void curve(PieceShape& s, float angle, float radius, float bank, float rise, float speed) {
  const float sign = angle > 0 ? 1.0f : -1.0f;
  const float sweep = std::abs(angle) * kDeg;
  const float length = radius * sweep;
  const int n = std::max(2, int(std::ceil(std::max(std::abs(angle) / 3, length / 4))));
  for (int i = 0; i <= n; ++i) {
    const float t = float(i) / float(n);
    const float a = sweep * t;  // unsigned angle turned so far
    const float heading = sign * a;
    const Vec3 fh(std::sin(heading), 0, std::cos(heading));
    const Vec3 rh(std::cos(heading), 0, -std::sin(heading));
    const Vec3 f = glm::normalize(fh + Vec3(0, rise * smoothSlope(t) / length, 0));
    // Banking leans the road into the turn; it comes in and goes out over the first and last quarter.
    const float lean = bank * kDeg * smooth(std::clamp(t / 0.25f, 0.0f, 1.0f)) * smooth(std::clamp((1 - t) / 0.25f, 0.0f, 1.0f));
    Vec3 up = upFor(f, rh);
    up = glm::normalize(std::cos(lean) * up + std::sin(lean) * sign * rh);
    s.points.push_back({{sign * radius * (1 - std::cos(a)), rise * smooth(t), radius * std::sin(a)}, f, up, Surface::Road, speed});
  }
  s.endPosition = s.points.back().p;
  s.endYaw = angle;
}

// A kicker, an open gap and a landing ramp laid along the flight of a car leaving at the least speed
// the jump asks for: the ramp's top sits just under that flight where the gap ends and falls at the
// angle the car comes down at, so a car at that speed or faster touches down smoothly.
bool jump(PieceShape& s, const CoursePiece& p, std::string& error) {
  const float theta = p.angle * kDeg;
  const float v = p.speed / 3.6f;
  const float target = std::min(kTopSpeed + 20, p.speed * 1.1f);
  float z = 0, y = 0;
  if (theta > 0.01f) {
    const float kickLength = std::clamp(v * 0.5f, 8.0f, 20.0f);
    const float rk = kickLength / std::sin(theta);
    const int n = 8;
    for (int i = 0; i <= n; ++i) {
      const float phi = theta * float(i) / float(n);
      const Vec3 f(0, std::sin(phi), std::cos(phi));
      s.points.push_back({{0, rk * (1 - std::cos(phi)), rk * std::sin(phi)}, f, upFor(f, {1, 0, 0}), Surface::Kicker, target});
    }
    z = s.points.back().p.z;
    y = s.points.back().p.y;
  } else {
    s.points.push_back({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, Surface::Kicker, target});
  }
  const float c = std::cos(theta), tn = std::tan(theta);
  auto flight = [&](float x) { return x * tn - kG * x * x / (2 * v * v * c * c); };
  auto flightSlope = [&](float x) { return tn - kG * x / (v * v * c * c); };
  const float d = p.gap;
  const float bottom = -p.drop - y;  // landing deck height relative to the lip
  const float top = flight(d) - 0.25f;
  const float fall = -flightSlope(d);
  if (fall < 0.05f) {
    std::ostringstream m;
    m << "jump: at " << p.speed << " km/h the car is still rising where the gap ends; make the gap longer or the speed lower";
    error = m.str();
    return false;
  }
  if (top < bottom + 0.6f) {
    std::ostringstream m;
    m << "jump: at " << p.speed << " km/h the car has fallen below the landing deck before the gap ends; make the gap shorter, the drop deeper or the speed higher";
    error = m.str();
    return false;
  }
  // The gap: no road, the centre line follows the flight (the autopilot only steers along it).
  const int gapSteps = std::max(2, int(std::ceil(d / 4)));
  for (int i = 1; i <= gapSteps; ++i) {
    const float x = d * float(i) / float(gapSteps);
    const Vec3 f = glm::normalize(Vec3(0, flightSlope(x), 1));
    s.points.push_back({{0, y + (i == gapSteps ? top : flight(x)), z + x}, f, upFor(f, {1, 0, 0}), Surface::Gap, target});
  }
  // The landing ramp, straight at the angle of descent, then an arc back to level.
  const float alpha = std::atan(fall);
  const float height = top - bottom;
  const float arcRadius = std::min(40.0f, 0.5f * height / std::max(1e-3f, 1 - std::cos(alpha)));
  const float arcDrop = arcRadius * (1 - std::cos(alpha));
  const float rampRun = (height - arcDrop) / fall;
  const Vec3 rampF = glm::normalize(Vec3(0, -fall, 1));
  const int rampSteps = std::max(1, int(std::ceil(rampRun / 3)));
  for (int i = 1; i <= rampSteps; ++i) {
    const float x = rampRun * float(i) / float(rampSteps);
    s.points.push_back({{0, y + top - fall * x, z + d + x}, rampF, upFor(rampF, {1, 0, 0}), Surface::Landing, kTopSpeed});
  }
  const float arcStartZ = z + d + rampRun;
  const float arcStartY = y + top - fall * rampRun;
  const int arcSteps = std::max(2, int(std::ceil(arcRadius * alpha / 3)));
  for (int i = 1; i <= arcSteps; ++i) {
    const float a = alpha * (1 - float(i) / float(arcSteps));  // slope angle left
    const float along = arcRadius * (std::sin(alpha) - std::sin(a));
    const float down = arcRadius * (std::cos(a) - std::cos(alpha));
    const Vec3 f = glm::normalize(Vec3(0, -std::tan(a), 1));
    s.points.push_back({{0, arcStartY - down, arcStartZ + along}, f, upFor(f, {1, 0, 0}), Surface::Landing, kTopSpeed});
  }
  // A short level stretch so that the next piece starts on the landing deck.
  const Vec3 end = s.points.back().p;
  s.points.back().p.y = -p.drop;
  for (int i = 1; i <= 3; ++i) s.points.push_back({{0, -p.drop, end.z + 4.0f * float(i)}, {0, 0, 1}, {0, 1, 0}, Surface::Landing, kTopSpeed});
  s.endPosition = s.points.back().p;
  return true;
}

void loop(PieceShape& s, float radius, float width, float speed) {
  const float step = width + 2;  // sideways, so that the way out clears the way in
  const float length = 2 * kPi * radius;
  const int n = std::max(24, int(std::ceil(length / 2.5f)));
  for (int i = 0; i <= n; ++i) {
    const float t = float(i) / float(n);
    const float phi = 2 * kPi * t;
    const Vec3 p(step * smooth(t), radius * (1 - std::cos(phi)), radius * std::sin(phi));
    const Vec3 f = glm::normalize(Vec3(step * smoothSlope(t) / length, std::sin(phi), std::cos(phi)));
    Vec3 toCentre = Vec3(0, std::cos(phi), -std::sin(phi));
    toCentre = glm::normalize(toCentre - f * glm::dot(toCentre, f));
    s.points.push_back({p, f, toCentre, Surface::Loop, speed});
  }
  s.points.front().up = {0, 1, 0};
  s.points.back().up = {0, 1, 0};
  s.endPosition = {step, 0, 0};
}

// Dubins words in the ground plane, in (x, z) with headings measured like yaw (0 along +z, clockwise
// from above is positive, a right turn).
struct DubinsWord {
  float first = 0, straight = 0, second = 0;  // first and second are signed angles in radians (+ right)
  float length = std::numeric_limits<float>::max();
};

float wrapTwoPi(float a) {
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  // A hair short of a full turn is rounding of none: a road already on its heading goes straight on.
  return a > 2 * kPi - 1e-4f ? 0 : a;
}

// Standard Dubins in (X, Y) = (x, z) with psi counter-clockwise from X: psi = 90 deg - yaw.
DubinsWord shortestDubins(Vec3 from, float fromYaw, Vec3 to, float toYaw, float r) {
  const float psi0 = (90 - fromYaw) * kDeg, psi1 = (90 - toYaw) * kDeg;
  auto dir = [](float a) { return eng::Vec2(std::cos(a), std::sin(a)); };
  const eng::Vec2 p0(from.x, from.z), p1(to.x, to.z);
  DubinsWord best;
  for (int word = 0; word < 4; ++word) {
    const bool firstLeft = word == 0 || word == 2;    // LSL, RSR, LSR, RSL
    const bool secondLeft = word == 0 || word == 3;
    const eng::Vec2 c0 = p0 + r * dir(psi0 + (firstLeft ? 1 : -1) * kPi / 2);
    const eng::Vec2 c1 = p1 + r * dir(psi1 + (secondLeft ? 1 : -1) * kPi / 2);
    const eng::Vec2 dc = c1 - c0;
    const float dist = glm::length(dc);
    const float theta = std::atan2(dc.y, dc.x);
    float phi = 0, straightLen = 0;
    if (firstLeft == secondLeft) {
      phi = theta;
      straightLen = dist;
    } else {
      if (dist < 2 * r) continue;
      straightLen = std::sqrt(dist * dist - 4 * r * r);
      phi = firstLeft ? theta + std::atan2(2 * r, straightLen) : theta - std::atan2(2 * r, straightLen);
    }
    const float a1 = firstLeft ? wrapTwoPi(phi - psi0) : wrapTwoPi(psi0 - phi);
    const float a2 = secondLeft ? wrapTwoPi(psi1 - phi) : wrapTwoPi(phi - psi1);
    const float total = r * (a1 + a2) + straightLen;
    if (total < best.length) best = {firstLeft ? -a1 : a1, straightLen, secondLeft ? -a2 : a2, total};
  }
  return best;
}

Vec3 rotateYaw(const Vec3& v, float yawDeg) {
  const float a = yawDeg * kDeg, c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

struct Layer {
  const CourseDef& def;
  CoursePath& path;
  CoursePose cursor;
  float distance = 0;

  // Adds a piece's points in world space; the first point repeats the last of the previous piece.
  void add(const PieceShape& shape, int piece, float width, float lane, float radius, float speedOverride) {
    // A piece starts at the sample it shares with the one before.
    path.pieceStart.push_back(path.samples.empty() ? 0 : path.samples.size() - 1);
    for (std::size_t i = 0; i < shape.points.size(); ++i) {
      const Local& l = shape.points[i];
      PathSample s;
      s.position = cursor.position + rotateYaw(l.p, cursor.yaw);
      s.forward = glm::normalize(rotateYaw(l.f, cursor.yaw));
      s.up = glm::normalize(rotateYaw(l.up, cursor.yaw));
      s.width = width;
      s.piece = piece;
      s.surface = l.surface;
      s.speedKmh = speedOverride > 0 && l.surface != Surface::Landing ? speedOverride : l.speed;
      s.lane = lane;
      s.radius = radius;
      if (!path.samples.empty()) {
        const float step = glm::length(s.position - path.samples.back().position);
        if (i == 0 && step < 1e-3f) {
          // The join: this piece's first point is the previous one's last; keep the new piece's data.
          s.distance = path.samples.back().distance;
          path.samples.back() = s;
          continue;
        }
        distance += step;
      }
      s.distance = distance;
      path.samples.push_back(s);
    }
    cursor.position += rotateYaw(shape.endPosition, cursor.yaw);
    cursor.yaw += shape.endYaw;
  }
};

void placeItems(CoursePath& path, const CourseDef& def) {
  for (std::size_t k = 0; k < def.pieces.size(); ++k) {
    const float begin = path.samples[path.pieceStart[k]].distance;
    for (const CourseItem& item : def.pieces[k].items) {
      PlacedItem placed;
      placed.item = item;
      placed.piece = int(k);
      const PathSample& s = sampleAt(path, begin + item.at);
      placed.position = pointAt(path, begin + item.at, false) + s.right() * item.offset;
      placed.forward = s.forward;
      placed.up = s.up;
      placed.roadWidth = s.width;
      placed.distance = begin + item.at;
      if (item.kind == ItemKind::Stunt) {
        placed.endPosition = pointAt(path, begin + item.at + stuntLength(item), false);
      }
      path.items.push_back(placed);
    }
  }
}

// The finish road: from the cursor along the shortest Dubins path to a point before the end point on its
// heading, the height eased over the whole length, then the level finish deck through the end point.
void finishRoad(PieceShape& shape, const CoursePiece& p, const CoursePose& cursor, const CoursePose& finish, CoursePath& path) {
  const float r = p.radius > 0 ? p.radius : 120;
  const Vec3 deckStart = finish.position - yawForward(finish.yaw) * kFinishDeckBefore;
  const DubinsWord w = shortestDubins(cursor.position, cursor.yaw, deckStart, finish.yaw, r);
  const float rise = deckStart.y - cursor.position.y;
  const float joinLength = w.length;
  path.finishGrade = joinLength > 1 ? 1.5f * std::abs(rise) / joinLength : 0;
  if (path.finishGrade > 0.2f) {
    std::ostringstream m;
    m << "line " << p.line << ": the road to the finish climbs or falls " << rise << " m over " << joinLength << " m (grade "
      << path.finishGrade << ")";
    path.warnings.push_back(m.str());
  }
  // The join, arc by arc, the height eased over its whole length.
  // Worked in world headings, as offsets from the cursor; turned into the cursor's frame below.
  float heading = cursor.yaw;
  Vec3 at(0.0f);
  float travelled = 0;
  auto push = [&](const Vec3& p2, float yaw, float speed) {
    const float t = joinLength > 0 ? std::clamp(travelled / joinLength, 0.0f, 1.0f) : 1;
    const Vec3 fh = yawForward(yaw);
    const Vec3 f = glm::normalize(fh + Vec3(0, rise * smoothSlope(t) / std::max(1.0f, joinLength), 0));
    shape.points.push_back({{p2.x, rise * smooth(t), p2.z}, f, upFor(f, Vec3(std::cos(yaw * kDeg), 0, -std::sin(yaw * kDeg))), Surface::Road, speed});
  };
  push(at, heading, kTopSpeed);
  auto arc = [&](float signedAngle) {
    const float sweep = std::abs(signedAngle);
    if (sweep < 1e-4f) return;
    const float sign = signedAngle > 0 ? 1.0f : -1.0f;
    const int n = std::max(2, int(std::ceil(std::max(sweep / kDeg / 3, r * sweep / 4))));
    const Vec3 startAt = at;
    const float startHeading = heading;
    const Vec3 centre = startAt + rotateYaw({sign * r, 0, 0}, startHeading);
    for (int i = 1; i <= n; ++i) {
      const float a = sweep * float(i) / float(n);
      const float hdg = startHeading + sign * a / kDeg;
      at = centre + rotateYaw({-sign * r, 0, 0}, hdg);
      travelled += r * sweep / float(n);
      push(at, hdg, curveSpeed(r));
    }
    heading = startHeading + signedAngle / kDeg;
  };
  arc(w.first);
  if (w.straight > 0.01f) {
    const int n = std::max(1, int(std::ceil(w.straight / 4)));
    const Vec3 from = at;
    for (int i = 1; i <= n; ++i) {
      at = from + yawForward(heading) * (w.straight * float(i) / float(n));
      travelled += w.straight / float(n);
      push(at, heading, kTopSpeed);
    }
  }
  arc(w.second);
  // The finish deck: level, straight through the end point and on to a run-out.
  const Vec3 deckFrom = shape.points.back().p;
  const int n = 30;
  for (int i = 1; i <= n; ++i) {
    const float along = (kFinishDeckBefore + kFinishRunOut) * float(i) / float(n);
    const float before = kFinishDeckBefore - along;
    const float speed = before > 25 ? 90 : (before > -5 ? 60 : 0);
    Local l{deckFrom + yawForward(heading) * along, yawForward(heading), {0, 1, 0}, Surface::Finish, speed};
    shape.points.push_back(l);
  }
  shape.endPosition = shape.points.back().p;
  shape.endYaw = heading - cursor.yaw;
  for (Local& l : shape.points) {
    l.p = rotateYaw(l.p, -cursor.yaw);
    l.f = rotateYaw(l.f, -cursor.yaw);
    l.up = rotateYaw(l.up, -cursor.yaw);
  }
  shape.endPosition = rotateYaw(shape.endPosition, -cursor.yaw);
}

}  // namespace

eng::Vec3 yawForward(float yawDegrees) { return {std::sin(yawDegrees * kDeg), 0, std::cos(yawDegrees * kDeg)}; }

CoursePath layCourse(const CourseDef& def, const CoursePose& start, const CoursePose& finish) {
  CoursePath path;
  Layer layer{def, path, start};
  for (std::size_t k = 0; k < def.pieces.size(); ++k) {
    const CoursePiece& p = def.pieces[k];
    PieceShape shape;
    float width = p.width > 0 ? p.width : def.width;
    float radius = 0;
    std::string error;
    switch (p.kind) {
      case PieceKind::Straight: straight(shape, p.length, Surface::Road, kTopSpeed); break;
      case PieceKind::Slope: slope(shape, p.length, p.rise); break;
      case PieceKind::Curve: curve(shape, p.angle, p.radius, p.bank, p.rise, curveSpeed(p.radius * (1 + std::abs(p.bank) / 60))); break;
      case PieceKind::Jump:
        if (!jump(shape, p, error)) {
          path.error = "line " + std::to_string(p.line) + ": " + error;
          return path;
        }
        break;
      case PieceKind::Beam:
        if (p.width <= 0) width = std::min(def.width, 4.0f);
        straight(shape, p.length, Surface::Beam, 80);
        break;
      case PieceKind::HalfPipe:
        radius = p.radius;
        width = 2 * p.radius;
        straight(shape, p.length, Surface::HalfPipe, 95);
        break;
      case PieceKind::Tube:
        radius = p.radius;
        width = 2 * p.radius;
        straight(shape, p.length, Surface::Tube, 95);
        break;
      case PieceKind::Loop: {
        const float need = std::sqrt(5 * kG * p.radius) * 3.6f * 1.3f;
        loop(shape, p.radius, width, std::max(need, p.speed));
        break;
      }
      case PieceKind::Finish:
        width = std::max(width, 16.0f);
        finishRoad(shape, p, layer.cursor, finish, path);
        break;
    }
    layer.add(shape, int(k), width, p.lane, radius, p.kind == PieceKind::Jump || p.kind == PieceKind::Loop ? 0 : p.speed);
  }
  path.pieceStart.push_back(path.samples.size());
  // Every level's path stays for the whole run; keep no growth room.
  path.samples.shrink_to_fit();
  path.length = layer.distance;
  if (!path.samples.empty()) {
    path.lowest = path.highest = path.samples.front().position;
    for (const PathSample& s : path.samples) {
      path.lowest = glm::min(path.lowest, s.position);
      path.highest = glm::max(path.highest, s.position);
    }
  }
  placeItems(path, def);
  return path;
}

std::size_t nearestSample(const CoursePath& path, const eng::Vec3& point, std::size_t hint) {
  if (path.samples.empty()) return 0;
  hint = std::min(hint, path.samples.size() - 1);
  // Search a window around the hint first (the car moves a little between calls), then widen.
  auto best = [&](std::size_t from, std::size_t to) {
    std::size_t at = from;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = from; i < to; ++i) {
      const float d = glm::length(path.samples[i].position - point);
      if (d < bestD) {
        bestD = d;
        at = i;
      }
    }
    return std::pair(at, bestD);
  };
  const std::size_t lo = hint > 20 ? hint - 20 : 0;
  const std::size_t hi = std::min(path.samples.size(), hint + 60);
  auto [at, d] = best(lo, hi);
  if (d > 40) std::tie(at, d) = best(0, path.samples.size());
  return at;
}

const PathSample& sampleAt(const CoursePath& path, float distance) {
  auto it = std::upper_bound(path.samples.begin(), path.samples.end(), distance,
                             [](float d, const PathSample& s) { return d < s.distance; });
  if (it == path.samples.begin()) return path.samples.front();
  return *(it - 1);
}

eng::Vec3 pointAt(const CoursePath& path, float distance, bool withLane) {
  if (path.samples.empty()) return Vec3(0.0f);
  auto it = std::upper_bound(path.samples.begin(), path.samples.end(), distance,
                             [](float d, const PathSample& s) { return d < s.distance; });
  if (it == path.samples.begin()) return path.samples.front().position;
  if (it == path.samples.end()) return path.samples.back().position;
  const PathSample& a = *(it - 1);
  const PathSample& b = *it;
  const float span = b.distance - a.distance;
  const float t = span > 1e-4f ? (distance - a.distance) / span : 0;
  Vec3 p = glm::mix(a.position, b.position, t);
  if (withLane) p += glm::mix(a.right() * a.lane, b.right() * b.lane, t);
  return p;
}
