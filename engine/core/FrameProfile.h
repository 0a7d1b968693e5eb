// What each frame cost, by part: the engine loop times its own phases, the platform adds drawing, the
// GPU wait and the overlays, and the renderer its draw calls and triangles. Read by the --stats writer
// and the on-screen readout; costs a few clock reads a frame.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace eng {

enum class FramePart : int {
  Physics,       ///< the scene systems' physics steps (Bullet, wheels, events)
  Behaviours,    ///< behaviours' physics-step, frame and late-frame calls, routines, late-frame systems
  RenderSubmit,  ///< building and sending the 3D world's draws
  GpuWait,       ///< waiting for the GPU to finish the frame and show it
  Ui,            ///< UI canvases and the GUI pass, drawing included
};
constexpr int kFramePartCount = 5;
/// "physics", "behaviours", "render", "gpu", "ui".
const char* framePartName(FramePart part);

struct FrameSample {
  std::int64_t frame = 0;
  /// The whole frame, from input to the end of the loop.
  double frameMs = 0;
  std::array<double, kFramePartCount> partMs{};
  int physicsSteps = 0;
  int drawCalls = 0;
  long triangles = 0;
  /// Resident memory of the process; 0 unless memory is being measured.
  double residentMb = 0;
  double part(FramePart p) const { return partMs[std::size_t(p)]; }
};

class FrameProfile {
 public:
  using Clock = std::chrono::steady_clock;

  /// Adds the time from its making to its end to a part of the current frame.
  class Scope {
   public:
    Scope(FrameProfile& profile, FramePart part) : profile_(profile), part_(part), start_(Clock::now()) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { profile_.add(part_, std::chrono::duration<double, std::milli>(Clock::now() - start_).count()); }

   private:
    FrameProfile& profile_;
    FramePart part_;
    Clock::time_point start_;
  };

  Scope measure(FramePart part) { return Scope(*this, part); }
  void add(FramePart part, double ms) { current_.partMs[std::size_t(part)] += ms; }
  void setDrawCounts(int drawCalls, long triangles) {
    current_.drawCalls = drawCalls;
    current_.triangles = triangles;
  }
  void countPhysicsStep() { ++current_.physicsSteps; }

  /// Reads the process's resident memory at the end of every frame while on (a small file read).
  void setMeasureMemory(bool on) { measureMemory_ = on; }
  bool measuresMemory() const { return measureMemory_; }

  /// The last finished frame.
  const FrameSample& last() const { return last_; }
  /// The last scene load: its scene and how long building it took.
  const std::string& lastLoadScene() const { return lastLoadScene_; }
  double lastLoadMs() const { return lastLoadMs_; }
  int loadCount() const { return loads_; }

  // Driven by the engine loop.
  void beginFrame(std::int64_t frame);
  void endFrame();
  void sceneLoaded(std::string scene, double ms);

  /// Resident memory of this process in MB, 0 where it cannot be read.
  static double residentMb();
  /// Peak resident memory of this process so far in MB, 0 where it cannot be read.
  static double peakResidentMb();

 private:
  FrameSample current_, last_;
  Clock::time_point frameStart_{};
  bool measureMemory_ = false;
  std::string lastLoadScene_;
  double lastLoadMs_ = 0;
  int loads_ = 0;
};

}  // namespace eng
