// Replay scenario commands.
#include "scenes/ReplayScriptCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptRunner.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayGhost.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySaver.h"
#include "replay/ReplayViewer.h"
#include "scenes/ReplaySetup.h"

namespace {
using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

struct Mark {
  // On the recorder's clock, so it can go straight to the viewer's seek.
  float seconds;
  eng::Vec3 position;
  eng::Quat rotation;
  /// The course object marked, or "" for the recorded vehicle.
  std::string object;
};

// Finds the first T in the order the scene lists its objects; null without a scene or without such
// a component. Each command looks afresh, so no pointer is kept from one command to the next.
template <class T>
T* inScene(eng::ScriptRunner& r) {
  eng::Scene* s = r.engine().currentScene();
  if (!s) return nullptr;
  for (const auto& o : s->objects())
    if (T* t = o->get<T>()) return t;
  return nullptr;
}

// Empty when the text does not read as a number, which the commands turn into their own message.
std::optional<float> number(const std::string& s) {
  const std::optional<double> v = eng::scriptNumber(s);
  return v ? std::optional<float>(float(*v)) : std::nullopt;
}

// The vector part of a unit quaternion is the sine of half its angle, so a quarter turn gives
// 0.707, then 45 degrees, doubled to 90. Taking the length drops the sign, so q and -q count as
// the same pose. The min keeps rounding just above 1 from making asin return NaN. Both rotations
// must be of unit length.
float degreesBetween(const eng::Quat& a, const eng::Quat& b) {
  const eng::Quat d = glm::inverse(a) * b;
  return glm::degrees(2 * std::asin(std::min(1.0f, glm::length(eng::Vec3(d.x, d.y, d.z)))));
}
}  // namespace

void addReplayScriptCommands(eng::ScriptRunner& runner) {
  // The commands that set and read marks each hold a share of this map, since they run long after
  // this function has returned.
  auto marks = std::make_shared<std::map<std::string, Mark>>();
  // With OBJECT, a course object's pose instead of the vehicle's.
  runner.addCommand("replay mark", [marks](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 1 && a.size() != 2) return "usage: replay mark NAME [OBJECT]";
    // Needed even when a course object is marked, because the mark's time comes from the recorder.
    auto* rec = inScene<ReplayRecorder>(r);
    if (!rec || !rec->focus()) return "no run is being recorded";
    const eng::Object* o = a.size() == 2 ? r.engine().currentScene()->findAny(a[1]) : rec->focus();
    if (!o) return "no object named " + a[1];
    // Time and pose are taken in the same call, so they belong together. Marking a name again
    // replaces the earlier mark.
    const eng::Transform& t = o->transform();
    (*marks)[a[0]] = {rec->timeOfPresentPose(), t.position(), t.rotation(), a.size() == 2 ? a[1] : ""};
    return std::nullopt;
  });
  runner.addCommand("replay seek", [marks](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 1 && a.size() != 2) return "usage: replay seek SECONDS|MARK|EVENT [SECONDS AFTER]";
    auto* v = inScene<ReplayViewer>(r);
    if (!v || !v->isOpen()) return "the replay viewer is not open";
    // Without a second argument this is 0, so the error below can only arise when a[1] exists.
    const std::optional<float> after = a.size() == 2 ? number(a[1]) : std::optional<float>(0.0f);
    if (!after) return "not a time: " + a[1];
    auto m = marks->find(a[0]);
    // A mark's name is tried before a number, so a mark named "5" hides the time 5 s; events come
    // last, for text that is neither. An event's frame becomes seconds through the run's step:
    // frame 150 at 0.02 s is 3 s.
    std::optional<float> at = m != marks->end() ? std::optional<float>(m->second.seconds) : number(a[0]);
    // Or the first event of the run with that text ("fireball").
    for (std::size_t i = 0; !at && i < v->run()->events.size(); ++i)
      if (v->run()->events[i].text == a[0]) at = float(v->run()->events[i].frame) * v->run()->stepSeconds;
    if (!at) return "no mark, event or time: " + a[0];
    *at += *after;
    // Paused there, so the next frame shows that moment and no later one.
    if (v->playing()) v->PlayPause();
    v->seek(*at);
    return std::nullopt;
  });
  // Compares what the viewer shows now with the marked pose. It does not seek by itself, so a
  // script goes to the mark with `replay seek` first.
  runner.addCommand("expect replayed", [marks](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 1) return "usage: expect replayed MARK";
    auto m = marks->find(a[0]);
    if (m == marks->end()) return "no mark named " + a[0];
    auto* v = inScene<ReplayViewer>(r);
    if (!v || !v->isOpen() || !v->puppet().root()) return "the replay viewer is not open";
    // An empty name means the vehicle, so the puppet's focus is compared. For a course object, the
    // scene's own object is only the first choice: a copy shown by the viewer for a posed track of
    // that name replaces it below.
    const eng::Object* shown = m->second.object.empty() ? v->puppet().focus() : r.engine().currentScene()->findAny(m->second.object);
    // A part that left the vehicle (the ragdoll) is shown by the viewer's copy, and may be gone by now.
    for (std::size_t i = 0; !m->second.object.empty() && i < v->run()->world.size(); ++i)
      if (const ReplayWorldTrack& w = v->run()->world[i]; w.kind == ReplayWorldKind::Posed && w.name == m->second.object && v->world().shownBy(i)) {
        shown = v->world().shownBy(i);
        break;
      }
    if (!shown) return "no object named " + m->second.object;
    const eng::Transform& t = shown->transform();
    const float metres = glm::length(t.position() - m->second.position);
    const float degrees = degreesBetween(t.rotation(), m->second.rotation);
    // Both limits must hold, 5 cm and 1 degree: a pose 2 cm off but turned by 3 degrees fails.
    if (metres <= 0.05f && degrees <= 1.0f) return std::nullopt;
    char b[160];
    // A long object or mark name is cut to fit the buffer, never written past it.
    std::snprintf(b, sizeof b, "the replay shows %s %.3f m and %.2f degrees from mark %s at %.2f s",
                  m->second.object.empty() ? "the vehicle" : m->second.object.c_str(), double(metres), double(degrees), a[0].c_str(),
                  double(m->second.seconds));
    return std::string(b);
  });
  runner.addCommand("expect replaypart", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 2 || (a[1] != "true" && a[1] != "false")) return "usage: expect replaypart PART-PATH true|false";
    auto* v = inScene<ReplayViewer>(r);
    if (!v || !v->isOpen() || !v->puppet().root()) return "the replay viewer is not open";
    // The path starts below the puppet's root, so the root's own name is not part of it.
    const eng::Object* part = v->puppet().root()->findChild(a[0]);
    if (!part) return "the replayed vehicle has no part " + a[0];
    // Compares the part's own switch; a part that is on under a hidden parent still counts as
    // shown.
    if (part->activeSelf() == (a[1] == "true")) return std::nullopt;
    return "the replay shows " + a[0] + (part->activeSelf() ? "" : " not") + " at " + std::to_string(v->time()) + " s";
  });
  // The part's scale (its largest axis) as the viewer shows it lies within MIN..MAX.
  runner.addCommand("expect replayscale", [](eng::ScriptRunner& r, const Args& a) -> Result {
    // The limits are read only when there are three arguments, so a wrong count and an unreadable
    // number both end in the usage text.
    const auto low = a.size() == 3 ? number(a[1]) : std::nullopt, high = a.size() == 3 ? number(a[2]) : std::nullopt;
    if (!low || !high) return "usage: expect replayscale PART-PATH MIN MAX";
    auto* v = inScene<ReplayViewer>(r);
    if (!v || !v->isOpen() || !v->puppet().root()) return "the replay viewer is not open";
    const eng::Object* part = v->puppet().root()->findChild(a[0]);
    if (!part) return "the replayed vehicle has no part " + a[0];
    const eng::Vec3 s = part->transform().localScale();
    // Local scale, without that of the parents: (1, 1.5, 1) counts as 1.5.
    const float scale = std::max({s.x, s.y, s.z});
    if (scale >= *low && scale <= *high) return std::nullopt;
    return "the replay shows " + a[0] + " at scale " + std::to_string(scale) + " at " + std::to_string(v->time()) + " s";
  });
  // `expect ghost off`: none drives. Otherwise the ghost drives within METRES of the player, touches nothing, and its last gap readout is within SECONDS.
  runner.addCommand("expect ghost", [](eng::ScriptRunner& r, const Args& a) -> Result {
    auto* g = inScene<ReplayGhost>(r);
    // A scene with no ghost component at all passes too.
    if (a.size() == 1 && a[0] == "off") return g && g->driving() ? Result("a ghost is driving") : std::nullopt;
    const auto near = a.size() == 2 ? number(a[0]) : std::nullopt;
    const auto gap = a.size() == 2 ? number(a[1]) : std::nullopt;
    if (!near || !gap) return "usage: expect ghost METRES SECONDS | expect ghost off";
    auto* rec = inScene<ReplayRecorder>(r);
    if (!g || !g->driving() || !g->puppet().root() || !rec || !rec->focus()) return "no ghost is driving";
    const eng::Object& root = *g->puppet().root();
    if (!root.getAllInChildren<eng::Collider>(true).empty() || !root.getAllInChildren<eng::Rigidbody>(true).empty() ||
        !root.getAllInChildren<eng::Behaviour>(true).empty() || root.compareTag("Player"))
      return "the ghost has a collider, body, behaviour or the player's tag";
    // Measured between the two focus objects, not the roots, and in all three axes, so height
    // counts as well.
    const float metres = glm::length(g->puppet().focus()->transform().position() - rec->focus()->transform().position());
    if (metres > *near) return "the ghost is " + std::to_string(metres) + " m from the player";
    // Asked before the gap itself, so a run without a single readout fails here and is not judged
    // by a gap that was never shown.
    if (g->gapsShown() == 0) return "no gap readout was shown";
    // The sign is dropped: ahead and behind are held to the same limit.
    if (std::abs(g->lastGap()) > *gap) return "the last gap readout was " + std::to_string(g->lastGap()) + " s";
    return std::nullopt;
  });
  runner.addCommand("replay wait", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (!a.empty()) return "usage: replay wait";
    // The wait comes before the frame is asked for, so that frame runs with the saver's work done.
    r.engine().module<ReplaySaver>().waitIdle();
    r.frames(1);
    return std::nullopt;
  });
  runner.addCommand("expect replays", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 2) return "usage: expect replays PREFIX COUNT";
    const auto want = number(a[1]);
    if (!want) return "not a count: " + a[1];
    // With the error code, a folder that cannot be opened gives an empty listing instead of an
    // exception, so it counts as 0 files.
    std::error_code ec;
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(r.engine().module<ReplaySaver>().folder(), ec))
      if (e.path().filename().string().rfind(a[0], 0) == 0) ++n;
    // The count is cut to a whole number, so "2.9" asks for 2.
    if (n == int(*want)) return std::nullopt;
    return "expected " + a[1] + " replay files named " + a[0] + "*, found " + std::to_string(n);
  });
  // Opens a file of the replays folder in the viewer, as the command line does.
  runner.addCommand("replay open", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 1) return "usage: replay open FILE";
    auto* v = inScene<ReplayViewer>(r);
    if (!v) return "no replay viewer in this scene";
    // The command succeeds even if the viewer refuses the file, so a script can open a damaged one
    // and go on.
    openReplayFileInViewer(*v, r.engine().module<ReplaySaver>().folder() / a[0]);
    return std::nullopt;
  });
  // Writes a copy of the newest run cut short by a number of bytes (a file damaged on the disk).
  runner.addCommand("replay damage", [](eng::ScriptRunner& r, const Args& a) -> Result {
    if (a.size() != 2) return "usage: replay damage FILE BYTES-CUT";
    const auto cut = number(a[1]);
    const ReplayFolder folder(r.engine().module<ReplaySaver>().folder());
    const auto newest = folder.newestRun();
    if (!newest || !cut) return "no run to damage";
    std::string error;
    auto bytes = readReplayBytes(*newest, error);
    if (!bytes) return error;
    // Cutting 300 bytes from 1000 leaves 700; a cut as long as the file or longer leaves it empty,
    // where a plain subtraction would wrap round to a huge size.
    bytes->resize(bytes->size() > std::size_t(*cut) ? bytes->size() - std::size_t(*cut) : 0);
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the next command runs.
    std::ofstream(folder.path() / a[0], std::ios::binary) << *bytes;
    return std::nullopt;
  });
}
