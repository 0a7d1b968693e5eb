// CHECK: the program's autopilot and its human-like key driver play a course file in a world of their
// own, a child process of the program (`--prove-course FILE --driver auto|keys`) with its own temporary
// data folder, so the proof never touches the store or the editor's scene. poll() reads the child's pipe
// without waiting, once a frame.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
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

  /// program: the game's own executable (the one running).
  explicit CourseProof(std::filesystem::path program);
  ~CourseProof();
  CourseProof(const CourseProof&) = delete;
  CourseProof& operator=(const CourseProof&) = delete;

  /// Starts proving a copy of the file (later edits do not change the run); false with error() set
  /// when it cannot. A proof already running is cancelled first.
  bool start(const std::filesystem::path& courseFile, int vehicle);
  /// Reads what the child has said; never blocks.
  void poll();
  /// 0 to 1 over both drivers.
  float progress() const;
  bool running() const;
  void cancel();
  const DriverResult& autopilot() const { return results_[0]; }
  const DriverResult& keys() const { return results_[1]; }
  /// Both drivers finished.
  bool proven() const { return results_[0].finished && results_[1].finished; }
  const std::string& error() const { return error_; }

  /// Where the program is, for start's child (the running executable on Linux).
  static std::filesystem::path runningProgram();

 private:
  bool launch(int driver);
  void readLine(const std::string& line);
  void childEnded(int status);

  std::filesystem::path program_;
  std::filesystem::path workFolder_;
  std::filesystem::path courseCopy_;
  int vehicle_ = -1;
  int driver_ = -1;  // 0 autopilot, 1 keys, -1 none running
  pid_t child_ = -1;
  int pipe_ = -1;
  std::string buffer_;
  float driverProgress_ = 0;
  DriverResult results_[2];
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
