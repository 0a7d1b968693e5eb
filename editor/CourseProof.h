// CHECK: the program's autopilot and its human-like key driver play a course file in a world of their
// own, a child process of the program (`--prove-course FILE --driver auto|keys`) with its own temporary
// data folder, so the proof never touches the store or the editor's scene. The children run at a lower
// priority, so on a busy machine the editor's frame keeps its budget. poll() reads the child's pipe
// without waiting, once a frame.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

class CourseProof {
 public:
  struct DriverResult {
    /// The driver's run is over (finished, failed, or the child died).
    bool done = false;
    bool finished = false;
    float seconds = 0;
    /// Where it failed, when it did on a piece.
    std::optional<std::size_t> failedPiece;
    std::string why;
  };

  /// program: the game's own executable (runningProgram() for the program itself).
  explicit CourseProof(std::filesystem::path program);
  ~CourseProof();
  CourseProof(const CourseProof&) = delete;
  CourseProof& operator=(const CourseProof&) = delete;

  /// Starts both drivers on a copy of the file (later edits do not change the run); false with error()
  /// set when it cannot. A proof already running is cancelled first.
  bool start(const std::filesystem::path& courseFile, int vehicle);
  /// Reads what the children have said and notices their end; never blocks.
  void poll();
  /// 0 to 1 over both drivers.
  float progress() const;
  bool running() const;
  /// Stops both children; the results so far stay, the unfinished ones marked as cancelled.
  void cancel();
  const DriverResult& autopilot() const { return drivers_[0].result; }
  const DriverResult& keys() const { return drivers_[1].result; }
  /// Both drivers finished.
  bool proven() const { return autopilot().finished && keys().finished; }
  const std::string& error() const { return error_; }

  /// The running executable (Linux: /proc/self/exe); empty when it cannot be told.
  static std::filesystem::path runningProgram();

 private:
  struct Driver {
    pid_t pid = -1;
    int pipe = -1;
    std::string buffer;
    float progress = 0;
    DriverResult result;
  };
  bool launch(Driver& driver, const char* name, int vehicle);
  void read(Driver& driver);
  void line(Driver& driver, const std::string& text);
  void ended(Driver& driver, int status);
  void stop(Driver& driver);
  void removeWorkFolder();

  std::filesystem::path program_;
  std::filesystem::path workFolder_;
  Driver drivers_[2];
  std::string error_;
};

/// The proving child's side: one line a message on standard output, read by CourseProof.
///   "progress F"    share of the course reached (0 to 1)
///   "finished S"    seconds
///   "failed PIECE WHY"  PIECE is -1 when the failure is on no piece
namespace CourseProofLines {
std::string progress(float share);
std::string finished(float seconds);
std::string failed(std::optional<std::size_t> piece, std::string_view why);
}  // namespace CourseProofLines
