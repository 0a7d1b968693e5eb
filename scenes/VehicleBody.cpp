// Car bodies. The lower body and the glass house are lofts: cross-sections placed along the car's
// length and joined by strips. Every strip has its own vertices, so colours never share a face and no
// two surfaces lie in one plane (nothing can z-fight); normals are shared across a joint only where the
// surface should look rounded (shoulders, the curve of a bonnet) and kept apart at hard edges.
#include "scenes/VehicleBody.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/render/BasicShapes.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TrackShapes.h"
#include "scenes/VehicleData.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::MeshBuilder;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using VK = VehicleKind;

// These colours are the same on whatever vehicle uses them. Paint that differs from car to car
// comes from the definition's body and trim colours instead.
constexpr Vec4 kGlass{0.13f, 0.18f, 0.26f, 1};
constexpr Vec4 kUnder{0.06f, 0.06f, 0.07f, 1};
constexpr Vec4 kHeadlight{1.0f, 0.97f, 0.85f, 1};
constexpr Vec4 kTaillight{0.9f, 0.06f, 0.05f, 1};
constexpr Vec4 kIndicator{1.0f, 0.6f, 0.1f, 1};
constexpr Vec4 kGrille{0.1f, 0.1f, 0.11f, 1};
constexpr Vec4 kChrome{0.78f, 0.8f, 0.84f, 1};
constexpr Vec4 kPlate{0.92f, 0.92f, 0.88f, 1};
constexpr Vec4 kLiner{0.16f, 0.16f, 0.17f, 1};
constexpr Vec4 kRed{0.9f, 0.08f, 0.08f, 1};
constexpr Vec4 kBlue{0.1f, 0.3f, 1.0f, 1};
constexpr float kPi = 3.14159265f;

// One slice for loft(). Point j is joined to point j of the next slice, so the slices of a loft
// need equal point counts, and they must come in order of rising z or the faces turn inside out.
// Two slices may share a z; that gives a wall straight across the loft.
struct Section {
  float z = 0;
  /// Round the cross-section counter-clockwise seen from the front (x right, y up).
  std::vector<Vec2> points;
  /// A hard edge across the loft here.
  bool crease = false;
};

/// The colour of the strip along one edge of the cross-section between two sections; none: not drawn.
using StripColour = std::function<std::optional<Vec4>(int edge, int segment, float z)>;

// Builds the surface in two passes: first a normal for each strip, then the strips themselves,
// whose corner normals mix in those of the neighbours. smoothAt has one entry per point of the
// cross-section and rounds the joint running lengthwise through that point; Section::crease
// controls the joint across the length. A missing cap colour leaves that end open.
void loft(MeshBuilder& b, const std::vector<Section>& s, const std::vector<bool>& smoothAt, const StripColour& colour,
          std::optional<Vec4> backCap, std::optional<Vec4> frontCap) {
  // One section spans no strip, and segs below would be zero.
  if (s.size() < 2) return;
  const int n = int(s[0].points.size()), segs = int(s.size()) - 1;
  // Adding n before the modulo lets callers pass j = -1 as well as j = n, so the outline closes on
  // itself. The section index k does not wrap.
  auto P = [&](int k, int j) { return Vec3(s[std::size_t(k)].points[std::size_t((j + n) % n)], s[std::size_t(k)].z); };
  // Face normals weighted by area; the cross-section's order makes cross(C - A, D - B) point outward.
  std::vector<Vec3> face(std::size_t(n * segs));
  // Wraps round the outline like P, but not along the length, so callers must keep k between 0 and
  // segs - 1.
  auto F = [&](int e, int k) -> Vec3& { return face[std::size_t(((e + n) % n) * segs + k)]; };
  // Normals are needed for the whole loft before any vertex is written, since a corner looks both
  // back and ahead. For a floor strip from x = -1 to 1 and z = 0 to 1 the diagonals are (2, 0, 1)
  // and (-2, 0, 1), and their cross product (0, -4, 0) points down, with a length of twice the
  // area.
  for (int k = 0; k < segs; ++k)
    for (int e = 0; e < n; ++e) F(e, k) = glm::cross(P(k + 1, e + 1) - P(k, e), P(k + 1, e) - P(k, e + 1));
  for (int k = 0; k < segs; ++k)
    for (int e = 0; e < n; ++e) {
      const Vec3 own = F(e, k);
      // Where two sections coincide along an edge the strip has no area, and normalising its zero
      // normal would divide by zero. This is normal at wheel arches, where two sections share a z
      // and differ only low down.
      if (glm::length(own) < 1e-9f) continue;
      // The colour is asked for at the middle of the segment, so a colour change along the length
      // is only sharp if a section stands exactly where it happens.
      const std::optional<Vec4> c = colour(e, k, 0.5f * (s[std::size_t(k)].z + s[std::size_t(k) + 1].z));
      // An undrawn strip still has its entry in face, so it goes on shaping the normals of the
      // strips beside it.
      if (!c) continue;
      b.setColor(*c);
      // Adds up to four face normals meeting at a corner: this strip, its neighbour round the
      // outline, its neighbour along the length and the one diagonally across. Strips that meet at
      // a corner smooth both ways add the same four and so get the same normal, which hides the
      // joint although their vertices are separate.
      auto normalAt = [&](int kk, int jj) {
        Vec3 sum = own;
        // The corner at the strip's first point borders the previous edge, the other corner
        // borders the next. The line below does the same for segments.
        const int eo = jj == e ? e - 1 : e + 1;
        const int ko = kk == k ? k - 1 : k + 1;
        const bool alongEdge = smoothAt[std::size_t((jj + n) % n)];
        // The first and last sections have no segment beyond them, so their normals come from one
        // side only.
        const bool alongLength = !s[std::size_t(kk)].crease && ko >= 0 && ko < segs;
        if (alongEdge) sum += F(eo, k);
        if (alongLength) sum += F(e, ko);
        if (alongEdge && alongLength) sum += F(eo, ko);
        const float len = glm::length(sum);
        // Neighbours facing opposite ways can cancel out, in which case the strip's own normal is
        // used; it is known to be non-zero from the length test above.
        return len > 1e-9f ? sum / len : glm::normalize(own);
      };
      const std::uint32_t i = b.next();
      b.vertex(P(k, e), normalAt(k, e), {0, 0});
      b.vertex(P(k, e + 1), normalAt(k, e + 1), {1, 0});
      b.vertex(P(k + 1, e + 1), normalAt(k + 1, e + 1), {1, 1});
      b.vertex(P(k + 1, e), normalAt(k + 1, e), {0, 1});
      b.quad(i, i + 1, i + 2, i + 3);
    }
  // Closes an end with a fan of triangles round the average of its points. That suits outlines
  // whose centre can see each edge, as a convex one does. The facing is passed in because the back
  // end looks along -z and the front along +z.
  auto cap = [&](int k, const Vec4& c, float facing) {
    Vec2 centre(0);
    for (const Vec2& p : s[std::size_t(k)].points) centre += p;
    centre /= float(n);
    b.setColor(c);
    const Vec3 mid(centre, s[std::size_t(k)].z), out(0, 0, facing);
    for (int j = 0; j < n; ++j) {
      const Vec3 p = P(k, j), q = P(k, j + 1);
      // Points that coincide, or lie in line with the centre, give a triangle without area.
      if (glm::length(glm::cross(p - mid, q - mid)) < 1e-7f) continue;
      b.orientedTriangle(mid, p, q, out, {0.5f, 0.5f}, {0, 0}, {1, 0});
    }
  };
  if (backCap) cap(0, *backCap, -1);
  if (frontCap) cap(segs, *frontCap, 1);
}

/// A box with hard edges, turned by euler degrees about its centre.
void box(MeshBuilder& b, Vec3 centre, Vec3 size, const Vec4& c, Vec3 euler = Vec3(0)) {
  // The unit cube is made on the first call and reused by later ones. Because the matrix scales
  // before it turns, size is measured along the box's own axes and not the car's.
  static const std::shared_ptr<eng::Mesh> unit = eng::makeBox({{1, 1, 1}});
  const eng::Mat4 m = glm::translate(eng::Mat4(1), centre) * glm::mat4_cast(eng::quatFromEuler(euler)) *
                      glm::scale(eng::Mat4(1), size);
  b.setColor(c);
  // The cube's positions are read as groups of four corners per face; its indices are not used.
  // quadFace gets the moved corners, so each face is added as its own quad.
  for (std::size_t f = 0; f + 3 < unit->positions.size(); f += 4) {
    const Vec3 p[4] = {Vec3(m * eng::Vec4(unit->positions[f], 1)), Vec3(m * eng::Vec4(unit->positions[f + 1], 1)),
                       Vec3(m * eng::Vec4(unit->positions[f + 2], 1)), Vec3(m * eng::Vec4(unit->positions[f + 3], 1))};
    b.quadFace(p[0], p[1], p[2], p[3]);
  }
}

/// A solid of another shape (cylinder, sphere, wedge) in one colour, placed by a matrix.
void solid(MeshBuilder& b, const eng::Mesh& mesh, const eng::Mat4& m, const Vec4& c) {
  // Scales here are uneven, such as 0.09 by 0.3 by 0.09 for an exhaust pipe, and the plain matrix
  // would tilt the normals. The inverse transpose keeps them square to the surface, but needs a
  // scale that is not zero on any axis.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  b.setColor(c);
  // Taken before the first vertex is added: the mesh's indices count from zero and have to be
  // shifted past what the builder already holds.
  const std::uint32_t base = b.next();
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    // Meshes with colours of their own (a wheel's tyre and rim) keep them.
    if (i < mesh.colors.size()) b.setColor(mesh.colors[i] * c);
    b.vertex(Vec3(m * eng::Vec4(mesh.positions[i], 1)), glm::normalize(nm * mesh.normals[i]), mesh.uvs[i]);
  }
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    b.triangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
}

// Scales first, then turns by euler degrees, then moves, so scale refers to the mesh's own axes.
eng::Mat4 placed(Vec3 at, Vec3 euler, Vec3 scale) {
  return glm::translate(eng::Mat4(1), at) * glm::mat4_cast(eng::quatFromEuler(euler)) * glm::scale(eng::Mat4(1), scale);
}

// Builds one vehicle's body as a single mesh, with the ground at y = 0, the front towards +z and
// the car centred on x and z. Most kinds get a lofted tub, then a cab or cage made for the kind,
// then lights, bumpers and extras. The steps talk through member fields: the bed's range must be
// set before tub(), and the cab step leaves the roof and windscreen measurements that fronts() and
// extras() read. Formula cars skip this path and build themselves whole.
class BodyBuilder {
 public:
  // top_ is worked out from bottom_ and W_ from plan_, so the order in which the fields are
  // declared matters here.
  explicit BodyBuilder(const VehicleDef& d)
      : d_(d), plan_(kindData(d.kind).plan), L_(d.length), W_(d.width * plan_.widthShare), r_(d.wheelRadius),
        bottom_(vehicleBodyBottom(d)), top_(bottom_ + d.bodyHeight) {
    wheelZ_ = L_ / 2 - axleSetBack(d);
    // The arch is a circle round the wheel's centre, larger than the wheel by this clearance. A
    // wheel of radius 0.35 gets an arch of 0.41.
    arch_ = r_ + (d.kind == VK::Monster ? 0.12f : 0.06f);
  }

  std::shared_ptr<eng::Mesh> build() {
    // formula() adds its own exhausts and tail lights because it returns before fronts() and
    // extras().
    if (d_.kind == VK::Formula) {
      formula();
      return b_.finish("VehicleBody");
    }
    if (d_.kind == VK::Pickup || d_.kind == VK::Monster) {
      // The range is fixed before tub() runs, which places a section at bedTo_ and paints the top
      // between the two ends as liner. For a length of 5 the bed runs from -2.45 to -0.35.
      const float bedLen = L_ * 0.42f;
      bedFrom_ = -L_ / 2 + 0.05f;
      bedTo_ = bedFrom_ + bedLen;
    }
    tub();
    switch (d_.kind) {
      case VK::Buggy: buggy(); break;
      case VK::Truck: truck(); break;
      case VK::Pickup:
      case VK::Monster: pickup(); break;
      case VK::Van:
        // On a van the stripe flag selects the ambulance, and hasBand() tests the same pair to
        // give the tub its red band.
        if (d_.stripe) ambulance();
        else house(d_.cabinShare, d_.cabinBack, d_.cabinHeight, 3);
        break;
      case VK::Bus: bus(); break;
      // The glass house comes first because the roof rack in jeep() is placed by the roof height
      // and length it records.
      case VK::Jeep: house(d_.cabinShare, d_.cabinBack, d_.cabinHeight, 1); jeep(); break;
      case VK::Hatchback: house(d_.cabinShare, d_.cabinBack, d_.cabinHeight, 1); break;
      case VK::Sports: house(d_.cabinShare, d_.cabinBack, d_.cabinHeight, 0); break;
      default: house(d_.cabinShare, d_.cabinBack, d_.cabinHeight, 1); break;
    }
    fronts();
    extras();
    return b_.finish("VehicleBody");
  }

 private:
  // The lower body.
  float halfWidth(float z) const {
    // The corners seen from above are quarter circles of radius R. The cap leaves the ends a half
    // width of at least 0.05. With a width of 1.8 and a radius of 0.3, the half width is 0.6 at
    // the very end, about 0.86 at 0.15 from it, and the full 0.9 from 0.3 inwards.
    const float R = std::min(plan_.corner, W_ / 2 - 0.05f);
    const float dist = L_ / 2 - std::abs(z);
    if (dist >= R) return W_ / 2;
    const float t = R - std::max(dist, 0.0f);
    return W_ / 2 - R + std::sqrt(std::max(R * R - t * t, 0.0f));
  }
  // The wheel's centre is at height r_ above the ground, so the arch peaks one arch radius higher.
  float archTop() const { return r_ + arch_; }
  /// How far the shoulder line rises over a wheel (flared arches).
  float fender(float z) const {
    if (!plan_.fenders) return 0;
    // Lifts the shoulder to 0.07 above the arch's peak, or by 0.04 where the body is already tall
    // enough.
    const float rise = std::max(archTop() + 0.07f - top_, 0.04f);
    float f = 0;
    for (float zw : {wheelZ_, -wheelZ_}) {
      // A cosine bump: full rise above the axle, half of it at 0.75 arch radii and nothing from
      // 1.5 on, flat at both ends so that it runs into the shoulder without a kink. The larger of
      // the two wheels' values counts, so overlapping bumps do not add up.
      const float t = std::abs(z - zw) / (arch_ * 1.5f);
      if (t < 1) f = std::max(f, rise * 0.5f * (1 + std::cos(kPi * t)));
    }
    return f;
  }
  float topAt(float z) const {
    float y = top_;
    const float front = L_ / 2 - plan_.noseRun, back = -L_ / 2 + plan_.tailRun;
    // The drop starts gently and steepens towards the end: halfway along the run it has reached
    // about a third (0.5 to the power 1.6 is 0.33), at the end the whole noseDrop. The test for a
    // run above zero also guards the division.
    if (z > front && plan_.noseRun > 0) y -= plan_.noseDrop * std::pow((z - front) / plan_.noseRun, 1.6f);
    if (z < back && plan_.tailRun > 0) y -= plan_.tailDrop * std::pow((back - z) / plan_.tailRun, 1.6f);
    return y;
  }
  float bottomAt(float z, bool inArch) const {
    float y = bottom_;
    for (float zw : {wheelZ_, -wheelZ_}) {
      const float dz = std::abs(z - zw);
      // Inside the arch the underside follows the circle. Exactly at its edge the height could be
      // either side of the step, so inArch says which is meant; the small tolerance makes up for
      // rounding in z.
      if (dz < arch_ || (inArch && dz <= arch_ + 1e-4f)) y = std::max(y, r_ + std::sqrt(std::max(arch_ * arch_ - dz * dz, 0.0f)));
    }
    return y;
  }
  bool hasBand() const { return d_.kind == VK::Taxi || d_.kind == VK::Bus || (d_.kind == VK::Van && d_.stripe); }

  // Each name belongs to the edge that leaves a point of the cross-section towards the next one.
  enum class Edge { Bottom, Sill, Side, Band, Shoulder, Top, Stripe };
  // Flared arches need the two middle points even without a stripe: they keep the centre of the
  // bonnet at its own height while the sides rise over the wheels.
  bool hasCentre() const { return d_.stripe || plan_.fenders; }

  /// The cross-section of the lower body at z, and what each of its edges is (the same for every z).
  Section tubSection(float z, bool inArch, bool crease, std::vector<Edge>* edges = nullptr) const {
    // With the chamfer at most half of hw and the stripe at most 0.3 of it, the points across the
    // top keep their order in x even at the narrow ends.
    const float hw = halfWidth(z), c = std::min(plan_.chamfer, hw * 0.5f);
    const float yb = bottomAt(z, inArch);
    // Each height from here on is held at or above the one below it. Over a wheel the underside
    // can rise past the sill, the band or even the normal top; the strips then flatten to nothing
    // or move up with it and do not fold over each other.
    const float sill = std::max(yb, bottom_ + std::min(0.1f, d_.bodyHeight * 0.2f));
    const float bandMid = bottom_ + d_.bodyHeight * 0.55f, band = 0.09f;
    const float b0 = std::max(sill, bandMid - band), b1 = std::max(b0, bandMid + band);
    const float fend = fender(z);
    const float yt = std::max(topAt(z), (hasBand() ? b1 : sill) + c * 0.5f);
    const float ys = std::max(hasBand() ? b1 : sill, yt - c + fend * 0.5f);
    const float yo = std::max(yt + fend, ys + 0.01f);
    const float sw = std::min(0.22f, hw * 0.3f);
    Section s;
    s.z = z;
    s.crease = crease;
    std::vector<Edge> e;
    // Adds a point together with the name of the edge that starts there, which keeps the two lists
    // in step.
    auto at = [&](float x, float y, Edge next) {
      s.points.push_back({x, y});
      e.push_back(next);
    };
    // Starts at the lower left and goes up the right side, over the top and down the left. Band
    // and centre points depend only on the vehicle and not on z, so the point count is equal in
    // each section, as loft() requires: 8 for a plain body, 14 with both.
    at(-hw, yb, Edge::Bottom);
    at(hw, yb, Edge::Sill);
    at(hw, sill, Edge::Side);
    if (hasBand()) {
      at(hw, b0, Edge::Band);
      at(hw, b1, Edge::Side);
    }
    at(hw, ys, Edge::Shoulder);
    at(hw - c, yo, Edge::Top);
    if (hasCentre()) {
      at(sw, yt, Edge::Stripe);
      at(-sw, yt, Edge::Top);
    }
    at(-hw + c, yo, Edge::Shoulder);
    at(-hw, ys, Edge::Side);
    if (hasBand()) {
      at(-hw, b1, Edge::Band);
      at(-hw, b0, Edge::Side);
    }
    at(-hw, sill, Edge::Sill);
    if (edges) *edges = e;
    return s;
  }

  void tub() {
    struct Station {
      float z;
      bool inArch;
      bool crease;
    };
    std::vector<Station> st;
    const float R = std::min(plan_.corner, W_ / 2 - 0.05f);
    // These follow the rounded corners and stand closer together near the ends, where the width
    // changes fastest. At t = 1 the body has its full width.
    for (float t : {0.0f, 0.2f, 0.55f, 1.0f})
      for (float sign : {-1.0f, 1.0f}) st.push_back({sign * (L_ / 2 - R * t), false, false});
    // Quarter points of the falling nose and tail, so that their curve is not cut to one straight
    // slope. With a run of zero they land on the end of the body and are merged away below.
    for (int i = 1; i < 4; ++i) {
      st.push_back({L_ / 2 - plan_.noseRun * float(i) / 4, false, false});
      st.push_back({-L_ / 2 + plan_.tailRun * float(i) / 4, false, false});
    }
    // Where a colour changes along the body (police doors, a pickup's bed).
    for (float z : {-0.95f, 0.95f})
      if (d_.kind == VK::Police) st.push_back({z, false, true});
    // The liner colour starts here, and the crease keeps the normals on either side apart.
    if (bedFrom_ < bedTo_) st.push_back({bedTo_, false, true});
    std::vector<Station> arches;
    for (float zw : {-wheelZ_, wheelZ_}) {
      // With the body's bottom below the wheel's centre, the arch's sides end in a short upright
      // step: for a radius of 0.35 from 0.2625 up to 0.35. With the bottom higher, the circle
      // meets the underside directly at edge. A radius of 0.8, bottom of 1.2 and arch of 0.92 give
      // about 0.83.
      const bool stepped = r_ >= bottom_;
      const float edge = stepped ? arch_ : std::sqrt(std::max(arch_ * arch_ - (bottom_ - r_) * (bottom_ - r_), 0.0f));
      // The outer and inner stations share a z but have different undersides, and loft() turns the
      // pair into the step. They must stay in this order, outer first at the rear edge and last at
      // the front edge.
      arches.push_back({zw - edge, false, true});
      if (stepped) arches.push_back({zw - edge, true, true});
      for (int i = 1; i < 7; ++i) arches.push_back({zw - edge + 2 * edge * float(i) / 7, true, false});
      if (stepped) arches.push_back({zw + edge, true, true});
      arches.push_back({zw + edge, false, true});
      if (plan_.fenders)
        for (float f : {-1.45f, 1.45f}) st.push_back({zw + f * arch_, false, false});
    }
    // Plain stations too close to an arch's edge would make slivers.
    std::erase_if(st, [&](const Station& s) {
      // The second test also removes stations within the arch, which has an even set of its own.
      // The line after the loop drops those past the ends, such as a fender station ahead of a
      // wheel near the nose.
      for (float zw : {-wheelZ_, wheelZ_})
        if (std::abs(std::abs(s.z - zw) - arch_) < 0.06f || std::abs(s.z - zw) < arch_) return true;
      return std::abs(s.z) > L_ / 2 + 1e-4f;
    });
    std::sort(st.begin(), st.end(), [](const Station& a, const Station& b) { return a.z < b.z; });
    // Only plain stations are thinned out. Doing the same to the arches would delete one of each
    // pair that makes a step.
    st.erase(std::unique(st.begin(), st.end(), [](const Station& a, const Station& b) { return std::abs(a.z - b.z) < 0.02f; }),
             st.end());
    // Merges the two lists, each already in order of z. They are not sorted together because a
    // sort could swap the arch stations that share a z.
    std::vector<Station> all;
    std::size_t a = 0;
    for (const Station& s : st) {
      while (a < arches.size() && arches[a].z <= s.z) all.push_back(arches[a++]);
      all.push_back(s);
    }
    while (a < arches.size()) all.push_back(arches[a++]);
    std::vector<Section> sections;
    std::vector<Edge> edges;
    // edges is overwritten each time with the same list, so the last one holds for the whole tub.
    for (const Station& s : all) sections.push_back(tubSection(s.z, s.inArch, s.crease, &edges));

    // Hard where the underside and the sill meet the sides; rounded over the shoulders and the top.
    std::vector<bool> smooth(edges.size(), true);
    // Points 0 and 1 are the lower corners; point 2 and the last point are the sill line on the
    // right and on the left.
    smooth[0] = smooth[1] = smooth[2] = false;
    smooth[edges.size() - 1] = false;
    const bool police = d_.kind == VK::Police;
    auto colour = [&](int e, int, float z) -> std::optional<Vec4> {
      switch (edges[std::size_t(e)]) {
        case Edge::Bottom: return kUnder;
        case Edge::Sill: return d_.trim == d_.body ? kUnder : kGrille;
        case Edge::Band: return d_.kind == VK::Bus ? d_.trim : d_.kind == VK::Taxi ? kGrille : kRed;
        // The darker doors end at the same 0.95 where creased stations were asked for above.
        case Edge::Side: return police && std::abs(z) < 0.95f ? kGrille : d_.body;
        case Edge::Shoulder: return d_.body;
        case Edge::Top:
        case Edge::Stripe:
          // Both limits are zero on vehicles without a bed, so the first test fails and the top
          // keeps its paint.
          if (bedFrom_ < bedTo_ && z > bedFrom_ && z < bedTo_) return kLiner;
          return edges[std::size_t(e)] == Edge::Stripe && d_.stripe ? d_.trim : d_.body;
      }
      return d_.body;
    };
    loft(b_, sections, smooth, colour, d_.body, d_.body);
  }

  /// The glass house: pillars says how many posts stand between the front and the back window.
  void house(float share, float back, float height, int pillars, Vec4 roof = Vec4(-1)) {
    // share and back are fractions of the car's length. A length of 4.5 with a share of 0.5 and a
    // back of 0.05 gives a cab 2.25 long, centred at -0.225. The rakes are multiplied by the
    // height, so a taller cab has longer slopes. A negative roof colour stands for the body's own.
    const float len = L_ * share, zc = -L_ * back;
    glassHouse(zc - len / 2, zc + len / 2, height, plan_.rake * height, plan_.rearRake * height, pillars, roof.x < 0 ? d_.body : roof);
  }

  // Lofts the cab from zr at the rear to zf at the front, both measured at the foot of the glass,
  // and records its measurements for later steps. run and rearRun are how far the front and rear
  // windows lean in over that length.
  void glassHouse(float zr, float zf, float height, float run, float rearRun, int pillars, Vec4 roofColour) {
    // With each slope held to 45 percent of the length, at least a tenth is left for the roof.
    run = std::min(run, (zf - zr) * 0.45f);
    rearRun = std::min(rearRun, (zf - zr) * 0.45f);
    float base = top_;
    // Takes the lowest point of the falling bonnet or boot found under the cab, so that no gap
    // shows beneath the glass. The 0.02 below sinks the foot into the body.
    for (float z = zr; z <= zf; z += 0.1f) base = std::min(base, topAt(z));
    const float yb = base - 0.02f;
    // Uses the narrower end and stays inside the chamfer, so the cab stands on the top of the body
    // and not on its sloping shoulder.
    const float hwb = std::min(halfWidth(zr), halfWidth(zf)) - std::min(plan_.chamfer, W_ / 4) - 0.03f;
    const float belt = std::min(0.08f, height * 0.15f), rc = std::min(0.06f, height * 0.12f);
    // With h at 0 the whole outline folds flat onto the foot line. Lofting from there to a full
    // section gives a sloping window, with the strips that make the roof elsewhere serving as its
    // glass.
    auto section = [&](float z, float h, bool crease) {
      const float yt = yb + h;
      const float lean = plan_.tumble * height;
      const float hwTop = hwb - lean * (h / std::max(height, 1e-3f));
      const float hwBelt = hwb - lean * (std::min(belt, h) / std::max(height, 1e-3f));
      const float sw = std::min(0.22f, hwTop * 0.3f);
      Section s;
      s.z = z;
      s.crease = crease;
      s.points = {{-hwb, yb},         {hwb, yb},        {hwBelt, yb + std::min(belt, h)}, {hwTop, yt - std::min(rc, h)},
                  {hwTop - rc, yt},   {sw, yt},         {-sw, yt},                        {-hwTop + rc, yt},
                  {-hwTop, yt - std::min(rc, h)}, {-hwBelt, yb + std::min(belt, h)}};
      return s;
    };
    std::vector<Section> s;
    // Each section after the first is pushed together with one entry here. A cab with two sloping
    // ends and one pillar reads 1, 0, 3, 0, 2 from back to front.
    std::vector<int> kind;  // per segment: 0 roof, 1 rear window, 2 windscreen, 3 pillar
    s.push_back(section(zr, rearRun > 0.02f ? 0 : height, true));
    if (rearRun > 0.02f) {
      s.push_back(section(zr + rearRun, height, true));
      kind.push_back(1);
    }
    const float r0 = zr + rearRun, r1 = zf - run;
    const float post = std::clamp((r1 - r0) * 0.08f, 0.08f, 0.16f);
    for (int p = 1; p <= pillars; ++p) {
      // Spaces the posts evenly along the roof: three of them between -1 and 1 stand at -0.5, 0
      // and 0.5. Each post is a segment of its own with the window segment behind it.
      const float at = r0 + (r1 - r0) * float(p) / float(pillars + 1);
      s.push_back(section(at - post / 2, height, true));
      kind.push_back(0);
      s.push_back(section(at + post / 2, height, true));
      kind.push_back(3);
    }
    s.push_back(section(r1, height, true));
    kind.push_back(0);
    if (run > 0.02f) {
      s.push_back(section(zf, 0, true));
      kind.push_back(2);
    }
    const std::vector<bool> smooth{false, false, false, true, true, true, true, true, true, false};
    auto colour = [&](int e, int k, float) -> std::optional<Vec4> {
      const int what = kind[std::size_t(k)];
      // The floor of the cab is sunk into the body and would not be seen.
      if (e == 0) return std::nullopt;
      if (e == 1 || e == 9 || e == 3 || e == 7) return d_.body;
      // Side windows follow the rake of the front and back glass; the roof's rounded edge is the pillar.
      if (e == 2 || e == 8) return what == 3 ? d_.body : kGlass;
      if (what == 1 || what == 2) return kGlass;
      if (e == 5 && d_.stripe) return d_.trim;
      return roofColour;
    };
    // An end that slopes is closed by its own strips. An upright one is still open and gets a flat
    // glass cap.
    loft(b_, s, smooth, colour, rearRun > 0.02f ? std::nullopt : std::optional<Vec4>(kGlass),
         run > 0.02f ? std::nullopt : std::optional<Vec4>(kGlass));
    // From here on fronts(), extras(), jeep() and bus() place their parts by these values. roofZ_
    // and roofLen_ describe only the level part of the roof between the two slopes.
    roofY_ = yb + height;
    roofZ_ = 0.5f * (r0 + r1);
    roofLen_ = r1 - r0;
    roofHalf_ = hwb - plan_.tumble * height;
    houseFront_ = zf;
    houseBase_ = yb;
    houseHalf_ = hwb;
    houseRun_ = run;
    houseHeight_ = height;
  }

  /// Head and tail lights, grille, bumpers, number plates, mirrors and exhausts.
  void fronts() {
    const float zf = L_ / 2, hw = halfWidth(zf);
    const float yTopF = topAt(zf), yTopR = topAt(-zf);
    const float bump = std::min(0.2f, d_.bodyHeight * 0.3f);
    const Vec4 bumperColour = d_.kind == VK::Jeep || d_.kind == VK::Monster || d_.kind == VK::Pickup ? kChrome
                              : d_.kind == VK::Sports ? d_.body
                                                      : d_.trim;
    // Bumpers stand a little proud of the body at both ends and wrap round the corners.
    for (float sign : {1.0f, -1.0f}) {
      // The bumper's face ends 0.07 beyond the body, and the plate starts at 0.075, so the two do
      // not touch.
      box(b_, {0, bottom_ - 0.02f + bump / 2, sign * (zf - 0.08f)}, {2 * hw + 0.08f, bump, 0.3f}, bumperColour);
      box(b_, {0, bottom_ + bump * 0.55f, sign * (zf + 0.095f)}, {0.46f, 0.12f, 0.04f}, kPlate);
    }
    const float lightH = std::clamp(d_.bodyHeight * 0.22f, 0.1f, 0.2f);
    // Lamps hang just under the edge of the bonnet, but where the nose falls low the first term
    // keeps them above the bumper.
    const float yl = std::max(bottom_ + bump + lightH / 2 + 0.03f, yTopF - lightH / 2 - 0.05f);
    const float lw = std::min(0.36f, hw * 0.38f), lx = hw - lw / 2 - 0.06f;
    for (float sx : {-1.0f, 1.0f}) {
      box(b_, {sx * lx, yl, zf - 0.03f}, {lw, lightH, 0.1f}, kHeadlight);
      // Overlaps the headlight by 0.01 sideways. Its face is 0.015 proud of the body and the
      // headlight's is 0.02, so they do not share a plane.
      box(b_, {sx * (lx + lw / 2 + 0.03f), yl - lightH * 0.3f, zf - 0.035f}, {0.08f, lightH * 0.4f, 0.1f}, kIndicator);
      const float yr = std::max(bottom_ + bump + lightH / 2 + 0.03f, yTopR - lightH / 2 - 0.06f);
      box(b_, {sx * lx, yr, -zf + 0.03f}, {lw, lightH * 0.9f, 0.1f}, kTaillight);
    }
    // Fills the space between the headlights less a margin, and stays at least 0.2 wide on narrow
    // noses.
    const float gw = std::max(2 * (lx - lw / 2) - 0.1f, 0.2f);
    if (d_.kind != VK::Bus) box(b_, {0, yl - 0.02f, zf - 0.035f}, {gw, lightH * 1.1f, 0.1f}, kGrille);
    // Mirrors at the foot of the windscreen.
    if (houseFront_ > -L_) {
      // Only reached when a glass house was built. The starting value of houseFront_ and the one
      // set by buggy() both lie behind the car and fail the test above.
      const float z = houseFront_ - houseRun_ * 0.8f, y = houseBase_ + houseHeight_ * 0.15f;
      for (float sx : {-1.0f, 1.0f}) {
        box(b_, {sx * (houseHalf_ + 0.05f), y, z}, {0.12f, 0.03f, 0.03f}, kGrille);
        box(b_, {sx * (houseHalf_ + 0.12f), y + 0.03f, z}, {0.05f, 0.09f, 0.13f}, kGrille, {0, sx * 10, 0});
      }
    }
    static const std::shared_ptr<eng::Mesh> pipe = eng::makeCylinder({0.5f, 1, 10, true});
    // The long side of the pipe is its y axis, so a quarter turn about x lays it along the car.
    for (const Vec3& e : vehicleExhausts(d_)) solid(b_, *pipe, placed(e + Vec3(0, 0, 0.12f), {90, 0, 0}, {0.09f, 0.3f, 0.09f}), kChrome);
  }

  void extras() {
    // Roof signs and light bars sit on the middle of the level roof, which the cab step must have
    // recorded by now.
    const Vec3 roof(0, roofY_, roofZ_);
    if (d_.spoiler) {
      const float y = top_ + 0.3f, z = -L_ / 2 + 0.22f;
      box(b_, {0, y, z}, {W_ * 0.92f, 0.05f, 0.34f}, d_.trim, {-6, 0, 0});
      for (float sx : {-1.0f, 1.0f}) {
        box(b_, {sx * W_ * 0.3f, top_ + 0.14f, z + 0.02f}, {0.05f, 0.3f, 0.09f}, d_.trim);
        box(b_, {sx * W_ * 0.46f, y + 0.02f, z}, {0.03f, 0.1f, 0.36f}, d_.trim);
      }
    }
    switch (d_.kind) {
      case VK::Taxi:
        box(b_, roof + Vec3(0, 0.1f, 0), {0.7f, 0.18f, 0.3f}, {1.0f, 0.95f, 0.6f, 1});
        box(b_, roof + Vec3(0, 0.01f, 0), {0.76f, 0.04f, 0.34f}, kGrille);
        break;
      case VK::Police:
        box(b_, roof + Vec3(0, 0.02f, 0), {1.1f, 0.05f, 0.28f}, kGrille);
        box(b_, roof + Vec3(-0.27f, 0.1f, 0), {0.5f, 0.12f, 0.24f}, kRed);
        box(b_, roof + Vec3(0.27f, 0.1f, 0), {0.5f, 0.12f, 0.24f}, kBlue);
        break;
      case VK::Muscle: {
        // A bonnet scoop.
        static const std::shared_ptr<eng::Mesh> wedge = eng::makeRamp({1, 1, 1});
        // Far enough back to clear the falling part of the nose. The scoop is sunk by 0.02 so that
        // no gap shows under it.
        const float z = L_ / 2 - plan_.noseRun - 0.35f;
        solid(b_, *wedge, placed({0, topAt(z) - 0.02f, z}, {0, 180, 0}, {0.7f, 0.14f, 0.9f}), d_.trim);
        break;
      }
      case VK::Monster:
        for (float z : {wheelZ_, -wheelZ_}) box(b_, {0, r_, z}, {d_.width * 0.8f, 0.16f, 0.16f}, kChrome);
        // Fills the gap between axles and body with 0.1 of overlap at each side. For a radius of
        // 0.8 the body starts at 1.2 and this beam reaches from 0.7 to 1.3.
        box(b_, {0, (r_ + bottom_) / 2, 0}, {0.3f, bottom_ - r_ + 0.2f, 2 * wheelZ_}, kGrille);
        for (float sx : {-1.0f, 1.0f})
          for (float z : {wheelZ_, -wheelZ_})
            box(b_, {sx * 0.45f, (r_ + bottom_) / 2 + 0.05f, z}, {0.1f, bottom_ - r_ + 0.3f, 0.1f}, kIndicator, {0, 0, sx * 20});
        break;
      default: break;
    }
  }

  void jeep() {
    static const std::shared_ptr<eng::Mesh> wheel = [] {
      eng::WheelDef w;
      w.radius = 0.5f;
      w.width = 1;
      w.segments = 10;
      return eng::makeWheel(w);
    }();
    const float sr = r_ * 0.92f;
    // The spare wheel is modelled at unit size, so the scale gives its thickness and diameter
    // directly, and the quarter turn makes it face backwards. White leaves the colours of tyre and
    // rim as they are, since solid() multiplies them.
    solid(b_, *wheel, placed({0, bottom_ + d_.bodyHeight * 0.55f, -L_ / 2 - 0.13f}, {0, 90, 0}, {0.22f, 2 * sr, 2 * sr}), Vec4(1));
    // A bull bar and a roof rack.
    box(b_, {0, bottom_ + d_.bodyHeight * 0.5f, L_ / 2 + 0.12f}, {W_ * 0.6f, 0.07f, 0.07f}, kGrille);
    for (float sx : {-0.25f, 0.25f}) box(b_, {sx * W_, bottom_ + d_.bodyHeight * 0.35f, L_ / 2 + 0.12f}, {0.07f, d_.bodyHeight * 0.6f, 0.07f}, kGrille);
    for (float sx : {-1.0f, 1.0f}) box(b_, {sx * roofHalf_ * 0.85f, roofY_ + 0.08f, roofZ_}, {0.05f, 0.06f, roofLen_ * 0.9f}, kGrille);
    for (float f : {-0.35f, 0.0f, 0.35f}) box(b_, {0, roofY_ + 0.1f, roofZ_ + f * roofLen_}, {roofHalf_ * 1.8f, 0.04f, 0.05f}, kGrille);
  }

  void pickup() {
    // Cab in front, an open bed behind with walls and a tailgate.
    const float bedLen = bedTo_ - bedFrom_, bedZ = 0.5f * (bedFrom_ + bedTo_);
    // No middle posts. This also records the cab's measurements, which fronts() needs for the
    // mirrors.
    house(d_.cabinShare, d_.cabinBack, d_.cabinHeight, 0);
    const float wallH = 0.36f, hw = W_ / 2 - std::min(plan_.chamfer, W_ / 4);
    // The walls start 0.03 below the body's top, so they grow out of it without a seam.
    for (float sx : {-1.0f, 1.0f}) box(b_, {sx * (hw - 0.05f), top_ + wallH / 2 - 0.03f, bedZ}, {0.09f, wallH, bedLen}, d_.body);
    box(b_, {0, top_ + wallH / 2 - 0.03f, bedTo_ - 0.05f}, {2 * hw - 0.02f, wallH, 0.09f}, d_.body);
    box(b_, {0, top_ + wallH / 2 - 0.03f, bedFrom_ + 0.05f}, {2 * hw - 0.02f, wallH, 0.09f}, d_.body);
    // Roll bar over the bed's front.
    box(b_, {0, top_ + wallH + 0.25f, bedTo_ - 0.2f}, {2 * hw - 0.1f, 0.08f, 0.08f}, kChrome);
    // The posts end at 0.635 above the body, inside the crossbar, which spans 0.57 to 0.65.
    for (float sx : {-1.0f, 1.0f}) box(b_, {sx * (hw - 0.1f), top_ + wallH / 2 + 0.1f, bedTo_ - 0.2f}, {0.08f, wallH + 0.35f, 0.08f}, kChrome);
  }

  void truck() {
    // Cab over the front axle, a cargo box behind it on the chassis.
    house(d_.cabinShare, d_.cabinBack, d_.cabinHeight, 0);
    // The box ends 0.05 short of the rear. For a length of 7 it is 4.76 long and runs from -3.45
    // to 1.31.
    const float boxLen = L_ * 0.68f, boxZ = -L_ / 2 + boxLen / 2 + 0.05f;
    const float boxH = 1.7f, hw = W_ / 2;
    std::vector<Section> s;
    auto section = [&](float z) {
      const float c = 0.06f, yb = top_ - 0.05f, yt = top_ + boxH;
      return Section{z, {{-hw, yb}, {hw, yb}, {hw, yt - c}, {hw - c, yt}, {-hw + c, yt}, {-hw, yt - c}}, true};
    };
    s.push_back(section(boxZ - boxLen / 2));
    s.push_back(section(boxZ + boxLen / 2));
    const Vec4 boxColour = d_.trim;
    // The two lower corners stay hard; the other four are shaded round over the small bevel.
    loft(b_, s, {false, false, true, true, true, true}, [&](int e, int, float) -> std::optional<Vec4> {
      if (e == 0) return kUnder;
      return boxColour;
    }, boxColour, boxColour);
    // A band in the body colour along the box, proud of its sides, and rear doors.
    for (float sx : {-1.0f, 1.0f}) box(b_, {sx * (hw + 0.012f), top_ + boxH * 0.5f, boxZ}, {0.03f, 0.3f, boxLen * 0.9f}, d_.body);
    box(b_, {0, top_ + boxH / 2, boxZ - boxLen / 2 - 0.012f}, {0.04f, boxH * 0.9f, 0.03f}, kGrille);
  }

  void ambulance() {
    // A short cab and a tall box with a red band, crosses and a light bar.
    const float cabLen = 1.5f, zf = L_ / 2 - 0.75f;
    // A rear run of zero makes the back of the cab upright. Its flat glass cap disappears inside
    // the box, which starts 0.3 further forward.
    glassHouse(zf - cabLen, zf, d_.cabinHeight, plan_.rake * d_.cabinHeight, 0, 0, d_.body);
    // For a length of 5.5 the windscreen's foot is at 2.0 and the box reaches from 0.8 back to
    // -2.7, again 0.05 short of the rear.
    const float boxFront = zf - cabLen + 0.3f, boxLen = boxFront + L_ / 2 - 0.05f, boxZ = boxFront - boxLen / 2;
    const float boxH = d_.cabinHeight + 0.15f, hw = W_ / 2;
    auto section = [&](float z) {
      const float c = 0.08f, yb = top_ - 0.05f, yt = top_ + boxH;
      return Section{z, {{-hw, yb}, {hw, yb}, {hw, yt - c}, {hw - c, yt}, {-hw + c, yt}, {-hw, yt - c}}, true};
    };
    loft(b_, {section(boxZ - boxLen / 2), section(boxZ + boxLen / 2)}, {false, false, true, true, true, true},
         [&](int e, int, float) -> std::optional<Vec4> { return e == 0 ? kUnder : d_.body; }, d_.body, d_.body);
    for (float sx : {-1.0f, 1.0f}) {
      box(b_, {sx * (hw + 0.012f), top_ + boxH * 0.3f, boxZ}, {0.03f, 0.16f, boxLen * 0.98f}, kRed);
      box(b_, {sx * (hw + 0.015f), top_ + boxH * 0.68f, boxZ}, {0.03f, 0.5f, 0.16f}, kRed);
      box(b_, {sx * (hw + 0.015f), top_ + boxH * 0.68f, boxZ}, {0.03f, 0.16f, 0.5f}, kRed);
      box(b_, {sx * (hw + 0.012f), top_ + boxH * 0.6f, boxZ - boxLen * 0.3f}, {0.03f, 0.25f, 0.7f}, kGlass);
    }
    box(b_, {0, top_ + boxH * 0.55f, boxZ - boxLen / 2 - 0.012f}, {0.03f, boxH * 0.8f, 0.04f}, kGrille);
    box(b_, {-0.35f, top_ + boxH + 0.06f, boxFront + 0.15f}, {0.5f, 0.12f, 0.22f}, kRed);
    box(b_, {0.35f, top_ + boxH + 0.06f, boxFront + 0.15f}, {0.5f, 0.12f, 0.22f}, kBlue);
  }

  void bus() {
    const float zr = -L_ / 2 + 0.05f, zf = L_ / 2 - 0.05f;
    // The rakes are used here as lengths and are not multiplied by the height as in house(). The
    // number of posts grows with the length: 10 gives 7 posts and so 8 windows on each side.
    glassHouse(zr, zf, d_.cabinHeight, plan_.rake, plan_.rearRake, int(L_ / 1.4f), d_.body);
    // A door, the destination board and a roof hatch.
    box(b_, {W_ / 2 + 0.012f, top_ + d_.cabinHeight * 0.2f, L_ / 2 - 1.1f}, {0.03f, d_.bodyHeight + d_.cabinHeight * 0.4f, 0.9f}, kGlass);
    box(b_, {0, roofY_ - 0.14f, zf + 0.02f}, {W_ * 0.6f, 0.16f, 0.04f}, kIndicator);
    box(b_, {0, roofY_ + 0.05f, -L_ * 0.2f}, {0.8f, 0.1f, 0.8f}, kChrome);
  }

  void buggy() {
    // An open tub with a roll cage of tubes and the engine out in the air behind.
    const float ct = top_ + 0.85f, hw = W_ / 2 - 0.1f, zf = 0.2f * L_, zb = -0.28f * L_;
    const float t = 0.07f;
    for (float sx : {-1.0f, 1.0f}) {
      box(b_, {sx * hw, (top_ + ct) / 2, zb}, {t, ct - top_, t}, d_.trim);
      const float rise = ct - top_, run = zf - zb - 0.6f;
      // The front bar leans back by 0.6 while it climbs 0.85, so it is about 1.04 long and tilted
      // by 35 degrees. The factor 57.3 turns radians into the degrees that box() expects.
      box(b_, {sx * hw, (top_ + ct) / 2, zf - 0.3f}, {t, std::sqrt(rise * rise + 0.36f), t}, d_.trim, {-std::atan2(0.6f, rise) * 57.3f, 0, 0});
      // Runs from the rear post to the top of the leaning bar, which is why run is 0.6 shorter
      // than the cage's foot.
      box(b_, {sx * hw, ct, zb + run / 2}, {t, t, run}, d_.trim);
    }
    box(b_, {0, ct, zb}, {2 * hw, t, t}, d_.trim);
    box(b_, {0, ct, zf - 0.6f}, {2 * hw, t, t}, d_.trim);
    box(b_, {0, top_ + 0.28f, (zb + zf) / 2 - 0.1f}, {0.5f, 0.5f, 0.12f}, kGrille);  // seat back
    box(b_, {0, top_ + 0.2f, -0.42f * L_}, {0.8f, 0.38f, 0.55f}, kChrome);
    box(b_, {0, top_ + 0.42f, -0.42f * L_}, {0.5f, 0.1f, 0.35f}, kGrille);
    // Puts the windscreen far behind the car, which tells fronts() to leave out the mirrors.
    houseFront_ = -2 * L_;
    roofY_ = ct;
    roofZ_ = (zb + zf) / 2;
  }

  void formula() {
    // A narrow tub that tapers into a nose cone, side pods, wings and the driver's helmet.
    const float bottom = bottom_, cockpitZ = -0.05f * L_;
    auto section = [&](float z, float hw, float top, bool crease = false) {
      const float c = std::min(0.08f, hw * 0.4f);
      return Section{z, {{-hw, bottom}, {hw, bottom}, {hw, top - c}, {hw - c, top}, {-hw + c, top}, {-hw, top - c}}, crease};
    };
    const float nose = L_ / 2 + 0.1f;
    // Listed from tail to nose, as loft() needs rising z. The sections have no crease, so the
    // taper is shaded as one smooth curve along the length.
    std::vector<Section> s{section(-L_ / 2 + 0.3f, 0.28f, top_ - 0.05f), section(-L_ * 0.2f, 0.36f, top_),
                           section(cockpitZ, 0.36f, top_ + 0.02f), section(L_ * 0.18f, 0.3f, top_ - 0.02f),
                           section(L_ * 0.32f, 0.2f, top_ - 0.1f), section(nose - 0.1f, 0.12f, bottom + 0.16f),
                           section(nose, 0.08f, bottom + 0.12f)};
    loft(b_, s, {false, false, true, true, true, true}, [&](int e, int, float) -> std::optional<Vec4> {
      return e == 0 ? kUnder : d_.body;
    }, d_.body, d_.trim);
    for (float sx : {-1.0f, 1.0f}) {
      box(b_, {sx * 0.55f, bottom + 0.17f, -0.1f * L_}, {0.42f, 0.3f, L_ * 0.34f}, d_.body);
      // The side pod ends at 0.07 of the length, and this intake sits on its front face.
      box(b_, {sx * 0.55f, bottom + 0.2f, 0.07f * L_ + 0.01f}, {0.36f, 0.2f, 0.05f}, kGrille);
      box(b_, {sx * d_.width * 0.52f, 0.24f, nose - 0.05f}, {0.03f, 0.2f, 0.5f}, d_.trim);
      box(b_, {sx * d_.width * 0.45f, 0.95f, -L_ / 2 + 0.12f}, {0.03f, 0.45f, 0.55f}, d_.trim);
    }
    // The wings' heights are measured from the ground and do not move with the body. This one is
    // 1.04 of the car's width, so its ends meet the upright plates placed at 0.52 to either side.
    box(b_, {0, 0.12f, nose - 0.05f}, {d_.width * 1.04f, 0.04f, 0.45f}, d_.trim);
    box(b_, {0, 1.05f, -L_ / 2 + 0.12f}, {d_.width * 0.9f, 0.06f, 0.45f}, d_.trim, {-8, 0, 0});
    box(b_, {0, 0.82f, -L_ / 2 + 0.2f}, {0.1f, 0.5f, 0.2f}, kGrille);
    // Cockpit opening, helmet, the air box behind the driver.
    box(b_, {0, top_ + 0.025f, cockpitZ}, {0.44f, 0.04f, 0.7f}, kGrille);
    static const std::shared_ptr<eng::Mesh> ball = eng::makeSphere({0.5f, 12, 8});
    solid(b_, *ball, placed({0, top_ + 0.16f, cockpitZ - 0.1f}, {}, {0.32f, 0.32f, 0.34f}), d_.trim);
    box(b_, {0, top_ + 0.13f, cockpitZ + 0.05f}, {0.24f, 0.08f, 0.12f}, kGlass);
    static const std::shared_ptr<eng::Mesh> wedge = eng::makeRamp({1, 1, 1});
    solid(b_, *wedge, placed({0, top_ - 0.02f, cockpitZ - 0.75f}, {0, 180, 0}, {0.42f, 0.42f, 1.1f}), d_.body);
    for (float sx : {-1.0f, 1.0f})
      box(b_, {sx * 0.5f, top_ - 0.05f, -L_ / 2 + 0.35f}, {0.1f, 0.1f, 0.16f}, kTaillight);
    static const std::shared_ptr<eng::Mesh> pipe = eng::makeCylinder({0.5f, 1, 10, true});
    for (const Vec3& e : vehicleExhausts(d_)) solid(b_, *pipe, placed(e + Vec3(0, 0, 0.12f), {90, 0, 0}, {0.1f, 0.3f, 0.1f}), kChrome);
  }

  // Only a reference is kept, so the definition has to outlive the builder.
  const VehicleDef& d_;
  BodyPlan plan_;
  float L_, W_, r_, bottom_, top_;
  float wheelZ_ = 0, arch_ = 0;
  // Equal values mean that there is no bed.
  float bedFrom_ = 0, bedTo_ = 0;
  // The far negative start of houseFront_ means that no glass house exists yet.
  float roofY_ = 0, roofZ_ = 0, roofLen_ = 0, roofHalf_ = 0, houseFront_ = -1e9f, houseBase_ = 0;
  float houseHalf_ = 0, houseRun_ = 0, houseHeight_ = 0;
  MeshBuilder b_;
};
}  // namespace

// Usually a little below the wheel's centre, but half a radius above it for a monster truck. tub()
// picks the shape of the arch from this difference.
float vehicleBodyBottom(const VehicleDef& d) { return d.wheelRadius * (d.kind == VK::Monster ? 1.5f : 0.75f); }

// Gives the exhaust positions in the body's own coordinates. Each axis adds a share of the car's
// size to a fixed offset: half a length back on a car 4.4 long, with an offset of 0.1, gives z =
// -2.1. Heights count from the ground unless the point names the underside or the top of the body.
std::vector<eng::Vec3> vehicleExhausts(const VehicleDef& d) {
  std::vector<eng::Vec3> out;
  for (const ExhaustPoint& e : kindData(d.kind).exhausts) {
    float base = 0;
    if (e.yFrom == ExhaustPoint::From::Underside) base = vehicleBodyBottom(d);
    else if (e.yFrom == ExhaustPoint::From::BodyTop) base = vehicleBodyBottom(d) + d.bodyHeight;
    out.push_back({e.xOfWidth * d.width + e.x, base + e.y, e.zOfLength * d.length + e.z});
  }
  return out;
}

// The builder lives only for this call, so its reference to d cannot outlast the caller's
// definition.
std::shared_ptr<eng::Mesh> makeVehicleBody(const VehicleDef& d) { return BodyBuilder(d).build(); }
