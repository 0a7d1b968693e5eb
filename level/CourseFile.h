// A course as its data file describes it: pieces laid end to end from the start deck, each with the
// hazards, zones and pickups that stand on it. Pure data; laying it out in the world is CoursePath's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PieceKind {
  Straight,  // length
  Slope,     // length, rise (negative falls); eases in and out
  Curve,     // angle (positive turns right), radius, optional bank and rise
  Jump,      // a kicker at angle, an open gap, a landing ramp that falls drop below the take-off
  Beam,      // a narrow straight without kerbs
  HalfPipe,  // a straight in a U-shaped channel
  Tube,      // a closed pipe; spin makes it turn about its axis
  Loop,      // a vertical loop of radius, stepping sideways by one road width
  Finish,    // the road from wherever the pieces end to the level's end point, then the finish deck
};

enum class ItemKind {
  Nitro,          // a nitro pickup
  Spikes,         // a spike strip ("Sspikes")
  Flag,           // a collectable flag ("Flag")
  Particle,       // an effect trigger ("NewParticle")
  DownForce,      // grip on ("DownForce")
  UpForce,        // grip off ("UpForce")
  Stunt,          // a slow-motion stretch: "start_stunt" at `at`, "End_stunt" length further on
  Obstacle,       // a moving block or bar that only pushes
  DeathObstacle,  // the same, draining the Death-mode health bar on each hit
  Spinner,        // a decorative prop that spins (a ring over the road)
  Ring,           // a hoop that turns about the road, solid, to be driven or jumped through
  // Scenery beside the road, kept clear of it: nothing here can be hit from the road.
  Rocks,      // boulders and spires rising from the ground
  Trees,      // wooded hills rising from the ground
  Buildings,  // tower blocks
  Cranes,     // tower cranes
  Stand,      // a grandstand with flags
  Boards,     // braking boards counting down to the place they stand at (the curve or jump after it)
};

/// What the road is painted as: plain asphalt with edge lines, asphalt with painted colour bands, metal
/// plates, or warning stripes along the edges.
enum class RoadSurface { Asphalt, Stripes, Metal, Warning };

/// How an obstacle moves: not at all, to and fro across the road, swinging like a pendulum, or turning.
enum class Motion { Still, Slide, Swing, Spin, Lift, Crush };

struct CourseItem {
  ItemKind kind = ItemKind::Flag;
  int line = 0;
  /// Metres from the start of its piece, along the centre line.
  float at = 0;
  /// Metres to the right of the centre line (negative: left).
  float offset = 0;
  /// Across the road; 0 means the item's own default.
  float width = 0;
  /// Along the road (spike strips, stunt stretches); 0 means the default.
  float length = 0;
  Motion motion = Motion::Still;
  /// How far a moving obstacle travels (metres, or degrees for a swing).
  float amplitude = 0;
  /// Seconds for one cycle of a moving obstacle.
  float period = 4;
  /// Fraction of a cycle a moving obstacle is ahead when the run starts.
  float phase = 0;
  /// Metres above the road (a ring's centre); 0 means the item's own default.
  float height = 0;
};

struct CoursePiece {
  PieceKind kind = PieceKind::Straight;
  int line = 0;
  float length = 0;
  float angle = 0;
  float radius = 0;
  float bank = 0;
  float rise = 0;
  float gap = 0;
  float drop = 0;
  /// 0 means the course's width.
  float width = 0;
  /// The speed the piece asks for, km/h; 0 lets the autopilot work it out from the shape.
  float speed = 0;
  /// Where the autopilot drives, metres right of the centre line.
  float lane = 0;
  bool spin = false;
  /// The road's finish here; unset takes the course's.
  std::optional<RoadSurface> surface;
  std::vector<CourseItem> items;
};

enum class CourseTheme { Ramps, Impossible, Death };

enum class TimeOfDay { Dawn, Noon, Sunset, Night };
enum class GroundKind { Grass, Desert, Snow, City, Sea, Canyon };

/// How a course looks. Unset fields take the theme's look, so older files keep theirs.
struct CourseLookDef {
  std::optional<TimeOfDay> time;
  std::optional<GroundKind> ground;
  std::optional<RoadSurface> surface;
};

struct CourseDef {
  std::string name;
  CourseTheme theme = CourseTheme::Ramps;
  CourseLookDef look;
  /// Road width of pieces that do not say.
  float width = 14;
  std::vector<CoursePiece> pieces;
};

struct CourseParseResult {
  std::optional<CourseDef> course;
  /// "FILE:LINE: what is wrong", empty on success.
  std::string error;
};

/// Reads a course document; fileName only labels the error.
CourseParseResult parseCourse(std::string_view text, std::string_view fileName);
/// Reads a course file from disk.
CourseParseResult loadCourseFile(const std::string& path);
const char* pieceKindName(PieceKind kind);
/// The look a course gets once the theme fills what its file leaves unset.
TimeOfDay timeOf(const CourseDef& course);
GroundKind groundOf(const CourseDef& course);
RoadSurface surfaceOf(const CourseDef& course, const CoursePiece& piece);
