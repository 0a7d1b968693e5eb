// The replay viewer.
#include "replay/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "replay/ReplaySaver.h"

namespace {
constexpr float kTracksideSpacing = 45;  // metres of the run's line between trackside cameras
// One full orbit takes 360 / 25 = 14.4 seconds.
constexpr float kOrbitRadius = 9, kOrbitHeight = 3, kOrbitDegreesPerSecond = 25;
// Metres per second for flying, so a drag of 400 pixels turns the free camera by 100 degrees.
constexpr float kFreeSpeed = 18, kFreeLookDegreesPerPixel = 0.25f, kNoticeSeconds = 2.5f;

// The wired objects are optional, so a null one is passed over.
void show(eng::Object* o, bool active) {
  if (o) o->setActive(active);
}

// Points closer than a millimetre give no direction and would make normalize divide by almost
// zero, so the result is then the identity rotation.
eng::Quat lookAt(const eng::Vec3& from, const eng::Vec3& to) {
  eng::Vec3 d = to - from;
  if (glm::length(d) < 1e-3f) return {1, 0, 0, 0};
  d = glm::normalize(d);
  // Straight up or down has no heading; lean a little so the camera keeps one.
  if (std::abs(d.y) > 0.999f) d = glm::normalize(d + eng::Vec3(0, 0, 0.01f));
  return glm::quatLookAtLH(d, eng::Vec3(0, 1, 0));
}

// Minutes, then seconds padded to four characters with one decimal: 65.5 gives whole = 65, one
// minute, and 65.5 - (65 - 5) = 5.5, printed as "1:05.5".
std::string clockText(float s) {
  char b[32];
  const int whole = int(s);
  std::snprintf(b, sizeof b, "%d:%04.1f", whole / 60, double(s - float(whole - whole % 60)));
  return b;
}

const char* cameraName(ReplayViewer::CameraMode m) {
  switch (m) {
    case ReplayViewer::CameraMode::Chase: return "CHASE";
    case ReplayViewer::CameraMode::Trackside: return "TRACKSIDE";
    case ReplayViewer::CameraMode::Orbit: return "ORBIT";
    case ReplayViewer::CameraMode::Free: return "FREE";
  }
  return "";
}
}  // namespace

// speed_ is an index into kSpeeds, not a factor; Slower and Faster keep it within the array.
float ReplayViewer::playSpeed() const { return kSpeeds[speed_]; }

// With no run the index becomes SIZE_MAX, which fails the bounds test, so a closed viewer and an
// unknown vehicle both give null.
eng::Object* ReplayViewer::recordedVehicle() const {
  const std::size_t i = run_ ? run_->header.vehicleIndex : SIZE_MAX;
  return i < vehicles.size() ? vehicles[i] : nullptr;
}

// The checks come before any change of state, so a refused run leaves one that is already being
// watched untouched. A courseHash of 0 skips the course check.
bool ReplayViewer::open(std::shared_ptr<const Replay> run, std::string* error) {
  std::string why;
  // The order matters: the later tests dereference run, which this first one has shown to be
  // non-null.
  if (!run || run->frameCount() == 0) why = "there is no run to watch";
  else if (courseHash != 0 && run->header.courseHash != courseHash) why = "this replay was driven on another course";
  else if (run->header.vehicleIndex >= vehicles.size() || !vehicles[run->header.vehicleIndex]) why = "this replay's vehicle is not in the game";
  if (!why.empty()) {
    if (error) *error = why;
    refuse(why);
    return false;
  }
  // Closing first puts back what the earlier run had hidden. Otherwise those objects would be
  // found inactive below, and clearing uncover_ would forget them for good.
  if (isOpen()) CloseViewer();
  // This must precede the puppet's build, because recordedVehicle() reads run_. Its result can be
  // dereferenced there since the checks above found the vehicle.
  run_ = std::move(run);
  puppet_.build(scene(), *recordedVehicle(), *run_, "ReplayPuppet");
  world_.open(scene(), *run_, detachedTemplate);
  // The vehicle that drove (or the one in the showroom) gives way to the puppet.
  uncover_.clear();
  for (const auto* list : {&vehicles, &covered})
    for (eng::Object* o : *list)
      if (o && o->activeSelf()) {
        // Just the objects found active are noted, so closing does not switch on something that
        // was already off. An object in both lists is noted once, being inactive by the second
        // visit.
        o->setActive(false);
        uncover_.push_back(o);
      }
  show(screen, true);
  show(controls, true);
  show(cameraObject, true);
  // Kept so that placeCamera can put the same value back each frame.
  if (auto* c = cameraObject ? cameraObject->get<eng::Camera>() : nullptr) fieldOfView_ = c->fieldOfView;

  // Trackside cameras stand beside the line the body took, a few every so many metres.
  trackside_.clear();
  // Starting at the full spacing gives the very first frame a camera.
  float along = kTracksideSpacing;
  eng::Vec3 last{0.0f};
  // Every fifth frame is enough to measure the distance, which is summed as straight pieces
  // between the samples.
  for (std::size_t f = 0; f < run_->frameCount(); f += 5) {
    const ReplayPose p = puppet_.focusPoseAt(*run_, f);
    if (f > 0) along += glm::length(p.position - last);
    last = p.position;
    if (along < kTracksideSpacing) continue;
    // The overshoot is dropped, not carried over, so the measured gap between cameras is at least
    // the spacing.
    along = 0;
    eng::Vec3 side = p.rotation * eng::Vec3(1, 0, 0);
    // Flattened to keep the camera's sideways offset level when the body leans. If the body lies
    // on its side, hardly any level part is left to normalize, so the world's X axis stands in.
    side.y = 0;
    side = glm::length(side) > 0.1f ? glm::normalize(side) : eng::Vec3(1, 0, 0);
    // 14 metres to the side, 6 ahead along the body's own forward axis and 4 up.
    trackside_.push_back(p.position + side * 14.0f + p.rotation * eng::Vec3(0, 0, 6) + eng::Vec3(0, 4, 0));
  }
  // The floor keeps the division for the marks below finite when a run has no length.
  const float length = std::max(run_->duration(), 1e-3f);
  // Events that change the picture and say so (a pickup taken, the finish) are marked; a part that
  // only switched is not.
  std::vector<const ReplayEvent*> marked;
  // Events beyond the number of available marks are left out, the earliest in the list being kept.
  // The pointers stay valid because run_ owns the events.
  for (const ReplayEvent& e : run_->events)
    if (!e.text.empty() && marked.size() < eventMarks.size()) marked.push_back(&e);
  for (std::size_t i = 0; i < eventMarks.size(); ++i) {
    eng::Object* mark = eventMarks[i];
    mark->setActive(i < marked.size());
    if (i >= marked.size()) continue;
    const ReplayEvent& e = *marked[i];
    if (auto* rt = mark->get<eng::RectTransform>()) {
      // The mark's place as a share of the bar: frame 300 at 0.02 seconds a frame is 6 seconds,
      // which in a 24 second run gives 0.25. Equal anchors pin the mark to that point.
      const float at = std::clamp(float(e.frame) * run_->stepSeconds / length, 0.0f, 1.0f);
      rt->anchorMin.x = rt->anchorMax.x = at;
      // Events of one frame (the spikes and the fireball they light) stand side by side around it, so
      // no mark hides another.
      std::size_t first = i, last = i;
      while (first > 0 && marked[first - 1]->frame == e.frame) --first;
      while (last + 1 < marked.size() && marked[last + 1]->frame == e.frame) ++last;
      const float gap = rt->sizeDelta.x + 2;
      // With marks 10 wide the gap is 12, so three events of one frame sit at -12, 0 and 12, and
      // two at -6 and 6. This counts neighbours, so events of one frame must be adjacent in the
      // list.
      rt->anchoredPosition.x = (float(i - first) - float(last - first) / 2) * gap;
    }
    auto colour = markColors.find(e.text);
    // A text without its own colour takes the "" entry; if that is missing too, the image keeps
    // the colour it has.
    if (colour == markColors.end()) colour = markColors.find("");
    if (auto* image = mark->get<eng::Image>(); image && colour != markColors.end()) image->color = colour->second;
  }
  if (scrub) scrub->setRange(0, length);
  time_ = 0;
  // A negative value tells update() that the bar has not been shown for this run yet, so its old
  // value is not taken for a seek by the player.
  shownScrub_ = -1;
  playing_ = true;
  speed_ = kNormalSpeed;
  orbitDegrees_ = 0;
  camera_ = CameraMode::Chase;
  eng::logInfo("replay: watching a run of " + clockText(run_->duration()));
  // Poses the puppet, the course, the camera and the labels for time 0 at once, without waiting
  // for the next frame.
  lateUpdate();
  return true;
}

void ReplayViewer::refuse(const std::string& why) {
  eng::logWarning("replay: " + why);
  say(why);
}

// Playing or paused stays as it was; times outside the run are clamped to its ends.
void ReplayViewer::seek(float seconds) {
  if (!run_) return;
  time_ = std::clamp(seconds, 0.0f, run_->duration());
}

void ReplayViewer::setCamera(CameraMode mode) {
  // The free camera takes over from where the current one stands and looks, so the picture does
  // not jump. Positive pitch looks down: a forward of (0, -0.5, 0.866) gives yaw 0 and pitch 30.
  // Roll is dropped.
  if (mode == CameraMode::Free && cameraObject) {
    freeAt_ = cameraObject->transform().position();
    const eng::Vec3 f = cameraObject->transform().forward();
    freeYaw_ = glm::degrees(std::atan2(f.x, f.z));
    // Rounding can push the component slightly past 1, where asin would return NaN.
    freePitch_ = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
  }
  camera_ = mode;
}

void ReplayViewer::OpenLastRun() {
  auto& saver = engine().module<ReplaySaver>();
  // A null run needs no check here, as open() refuses it with a notice.
  open(saver.lastRun());
}

void ReplayViewer::PlayPause() {
  if (!run_) return;
  // At the end, play starts the run again.
  if (!playing_ && time_ >= run_->duration()) time_ = 0;
  playing_ = !playing_;
}

// At either end of kSpeeds a further press changes nothing.
void ReplayViewer::Slower() { speed_ = std::max(speed_ - 1, 0); }
void ReplayViewer::Faster() { speed_ = std::min(speed_ + 1, int(std::size(kSpeeds)) - 1); }

void ReplayViewer::StepFrame() {
  if (!run_) return;
  playing_ = false;
  // Goes to the next whole frame, even from between two: at 0.02 seconds a frame, 0.05 is frame
  // 2.5 and goes to frame 3. The small tolerance matters when the division gives 2.9999998 for
  // frame 3, since its floor of 2 would step to frame 3 again and the picture would stand still.
  seek((std::floor(time_ / run_->stepSeconds + 1e-3f) + 1) * run_->stepSeconds);
}

void ReplayViewer::StepBack() {
  if (!run_) return;
  playing_ = false;
  // The mirror of StepFrame: frame 2.5 goes back to 2, and frame 3 also to 2, the tolerance here
  // guarding against 3.0000002 rounding up to 4. From time 0 the target is negative and seek
  // clamps it to 0.
  seek((std::ceil(time_ / run_->stepSeconds - 1e-3f) - 1) * run_->stepSeconds);
}

// The 4 is the number of CameraMode values and must follow the enum. Going through setCamera gives
// the free camera its starting pose.
void ReplayViewer::NextCamera() { setCamera(CameraMode((int(camera_) + 1) % 4)); }

void ReplayViewer::ToggleOverlay() {
  // The rest of the screen stays visible; open() shows the controls again for the next run.
  if (controls) controls->setActive(!controls->activeSelf());
}

void ReplayViewer::SaveRun() {
  if (!run_) return;
  engine().module<ReplaySaver>().keepRun(run_);
  say("SAVED");
}

// Does nothing when already closed. The viewer's camera and screen go off before the hidden
// objects come back. The pointers in uncover_ are used unchecked, so those objects must outlive
// the viewing.
void ReplayViewer::CloseViewer() {
  if (!run_) return;
  run_.reset();
  world_.close(scene());
  if (puppet_.root()) scene().destroy(puppet_.root());
  puppet_ = {};
  show(cameraObject, false);
  show(screen, false);
  for (eng::Object* o : uncover_) o->setActive(true);
  uncover_.clear();
}

// A new text replaces the current one and restarts its time.
void ReplayViewer::say(const std::string& text) {
  if (!notice) return;
  notice->text = text;
  notice->object().setActive(true);
  noticeLeft_ = kNoticeSeconds;
}

void ReplayViewer::readControls() {
  eng::Input& in = engine().input();
  using eng::Key;
  using eng::PadButton;
  // Leaves at once, so no other key pressed in the same frame acts on the closed viewer.
  if (in.takeKeyDown(Key::Escape) || in.getPadButtonDown(PadButton::East) || in.getPadButtonDown(PadButton::Back)) return CloseViewer();
  if (in.getKeyDown(Key::Space) || in.getPadButtonDown(PadButton::South)) PlayPause();
  if (in.getKeyDown(Key::Right) || in.getPadButtonDown(PadButton::DPadRight)) StepFrame();
  if (in.getKeyDown(Key::Left) || in.getPadButtonDown(PadButton::DPadLeft)) StepBack();
  if (in.getKeyDown(Key::Up) || in.getPadButtonDown(PadButton::RightShoulder)) Faster();
  if (in.getKeyDown(Key::Down) || in.getPadButtonDown(PadButton::LeftShoulder)) Slower();
  if (in.getKeyDown(Key::C) || in.getPadButtonDown(PadButton::North)) NextCamera();
  if (in.getKeyDown(Key::H) || in.getPadButtonDown(PadButton::West)) ToggleOverlay();
  if (in.getPadButtonDown(PadButton::Start)) SaveRun();

  // From here on the input moves the free camera; the test comes after NextCamera, so a switch to
  // it takes effect in the same frame.
  if (camera_ != CameraMode::Free) return;
  // Unscaled time keeps the camera moving at its own pace whatever the game's time scale.
  const float dt = engine().time().unscaledDeltaTime();
  // Gives 1, -1 or 0, with two opposite keys cancelling out.
  auto axis = [&](Key plus, Key minus) { return (in.getKey(plus) ? 1.0f : 0.0f) - (in.getKey(minus) ? 1.0f : 0.0f); };
  const eng::Quat turn = eng::quatFromEuler({freePitch_, freeYaw_, 0});
  const float forward = axis(Key::W, Key::S) + in.getPadAxis(eng::PadAxis::LeftY);
  const float side = axis(Key::D, Key::A) + in.getPadAxis(eng::PadAxis::LeftX);
  const float rise = axis(Key::E, Key::Q);
  // Forward and sideways follow the view, pitch included, while E and Q move along the world's
  // vertical.
  freeAt_ += (turn * eng::Vec3(side, 0, forward) + eng::Vec3(0, rise, 0)) * kFreeSpeed * dt;
  freeYaw_ += in.getPadAxis(eng::PadAxis::RightX) * 90 * dt;
  freePitch_ -= in.getPadAxis(eng::PadAxis::RightY) * 90 * dt;
  // A drag over the picture (above the controls along the bottom) looks around.
  const float controlsTop = float(engine().app().screenHeight()) * 0.3f;
  for (const eng::PointerEvent& e : in.pointerEvents()) {
    if (e.type == eng::PointerEvent::Type::Down) {
      // Where the press began decides for the whole drag: one started on the lowest 30 percent of
      // the screen does not turn the view, and one started above may cross the controls.
      dragging_ = e.position.y > controlsTop;
      dragFrom_ = e.position;
    } else if (e.type == eng::PointerEvent::Type::Move && dragging_) {
      freeYaw_ += (e.position.x - dragFrom_.x) * kFreeLookDegreesPerPixel;
      freePitch_ -= (e.position.y - dragFrom_.y) * kFreeLookDegreesPerPixel;
      // Moving the start along makes the next move add just its own difference.
      dragFrom_ = e.position;
    } else if (e.type == eng::PointerEvent::Type::Up) {
      dragging_ = false;
    }
  }
  // Stopping short of straight up and down keeps the view from tipping over.
  freePitch_ = std::clamp(freePitch_, -85.0f, 85.0f);
}

// The order is the notice, the scrub bar, the controls, then the clock, so a seek or a pause
// counts in the same frame. lateUpdate then shows the resulting time.
void ReplayViewer::update() {
  // Counted before the check for a run, so a notice also disappears while the viewer is closed. It
  // is hidden once, on the frame the time crosses zero.
  if (noticeLeft_ > 0 && (noticeLeft_ -= engine().time().unscaledDeltaTime()) <= 0 && notice) notice->object().setActive(false);
  if (!run_) return;
  // The scrub bar was moved by the player since it was last shown.
  if (scrub && shownScrub_ >= 0 && std::abs(scrub->value() - shownScrub_) > 1e-4f) seek(scrub->value());
  readControls();
  // Tested again because readControls may have closed the viewer.
  if (!run_ || !playing_) return;
  time_ += engine().time().unscaledDeltaTime() * playSpeed();
  if (time_ >= run_->duration()) {
    // Rests exactly on the end, which is how PlayPause knows to start over.
    time_ = run_->duration();
    playing_ = false;
  }
}

void ReplayViewer::placeCamera() {
  if (!cameraObject) return;
  eng::Transform& cam = cameraObject->transform();
  // As the main camera it is the one a nitro's widening would reach; the recording shows none.
  if (auto* c = cameraObject->get<eng::Camera>()) c->fieldOfView = fieldOfView_;
  // Read after the puppet has been posed for this time, so the camera does not trail a frame
  // behind. The aim is one metre above this point.
  const eng::Vec3 at = puppet_.focus()->transform().position();
  const eng::Vec3 aim = at + eng::Vec3(0, 1, 0);
  switch (camera_) {
    case CameraMode::Chase: {
      const int c = run_->trackIndex("camera");
      // The recorded camera is used if the run has a track for it. Otherwise the view is from 3
      // metres up and 8 back along the world's Z axis, whichever way the body faces.
      const ReplayPose p = c >= 0 ? run_->poseAt(std::size_t(c), time_) : ReplayPose{at + eng::Vec3(0, 3, -8), lookAt(at + eng::Vec3(0, 3, -8), aim)};
      cam.setPosition(p.position);
      cam.setRotation(p.rotation);
      break;
    }
    case CameraMode::Trackside: {
      eng::Vec3 best = at + eng::Vec3(12, 4, 0);
      float bestDistance = 1e30f;
      // The nearest spot is picked anew each frame, so the picture cuts when the body comes closer
      // to another one.
      for (const eng::Vec3& s : trackside_)
        if (float d = glm::length(s - at); d < bestDistance) {
          bestDistance = d;
          best = s;
        }
      cam.setPosition(best);
      cam.setRotation(lookAt(best, aim));
      break;
    }
    case CameraMode::Orbit: {
      // Runs on unscaled time, so the camera keeps circling while the replay is paused. Wrapping
      // at 360 keeps the angle small and precise.
      orbitDegrees_ = std::fmod(orbitDegrees_ + kOrbitDegreesPerSecond * engine().time().unscaledDeltaTime(), 360.0f);
      const float a = glm::radians(orbitDegrees_);
      const eng::Vec3 from = at + eng::Vec3(std::sin(a) * kOrbitRadius, kOrbitHeight, std::cos(a) * kOrbitRadius);
      cam.setPosition(from);
      cam.setRotation(lookAt(from, aim));
      break;
    }
    case CameraMode::Free:
      cam.setPosition(freeAt_);
      cam.setRotation(eng::quatFromEuler({freePitch_, freeYaw_, 0}));
      break;
  }
}

// Needs an open run; lateUpdate checks that before calling.
void ReplayViewer::showState() {
  if (clock) {
    std::string s = clockText(time_) + " / " + clockText(run_->duration());
    char kmh[24];
    std::snprintf(kmh, sizeof kmh, "   %d KM/H", int(std::lround(run_->speedAt(time_))));
    clock->text = s + kmh;
  }
  if (speedLabel) {
    char b[16];
    // %g drops trailing zeros, giving "0.25x" and "1x".
    std::snprintf(b, sizeof b, "%gx", double(playSpeed()));
    speedLabel->text = b;
  }
  if (cameraLabel) cameraLabel->text = cameraName(camera_);
  // The label names what a press will do, not the present state.
  if (playLabel) playLabel->text = playing_ ? "PAUSE" : "PLAY";
  if (scrub) {
    scrub->setValue(time_);
    // Read back instead of copying time_, since the slider may hold a slightly different value and
    // update() would take the difference for a seek.
    shownScrub_ = scrub->value();
  }
}

// The puppet is posed before the camera, which aims at it, and the labels come last.
void ReplayViewer::lateUpdate() {
  if (!run_) return;
  // The ended run's routines may still open its panels or cameras (the score card's delay, the finish's
  // camera); they wait for the close, and a camera drawn under the viewer's own would only cost time.
  for (eng::Object* o : covered)
    if (o && o->activeSelf()) {
      o->setActive(false);
      // Something that came on during the viewing joins the list once and is shown on closing.
      if (std::find(uncover_.begin(), uncover_.end(), o) == uncover_.end()) uncover_.push_back(o);
    }
  // Catches the vehicles noted in open() if something switched them on again, as the loop above
  // looks at covered alone.
  for (eng::Object* o : uncover_)
    if (o->activeSelf()) o->setActive(false);
  puppet_.apply(*run_, time_);
  world_.apply(*run_, time_, timedPose);
  placeCamera();
  showState();
}

void ReplayViewer::bind(eng::Bindings& b) {
  // The strings are the names by which buttons and scripts reach these methods, so renaming one
  // breaks its callers without a compile error.
  b.op("OpenLastRun", &ReplayViewer::OpenLastRun)
      .op("PlayPause", &ReplayViewer::PlayPause)
      .op("Slower", &ReplayViewer::Slower)
      .op("Faster", &ReplayViewer::Faster)
      .op("StepFrame", &ReplayViewer::StepFrame)
      .op("StepBack", &ReplayViewer::StepBack)
      .op("NextCamera", &ReplayViewer::NextCamera)
      .op("ToggleOverlay", &ReplayViewer::ToggleOverlay)
      .op("SaveRun", &ReplayViewer::SaveRun)
      .op("CloseViewer", &ReplayViewer::CloseViewer);
}
