// A course's contact sheet: the course from above with its pieces named, and eight frames of what the
// player saw along the way, in one PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct CourseDef;
struct CoursePath;
namespace eng {
struct CapturedImage;
}

class CourseSheet {
 public:
  static constexpr int kFrames = 8;
  static constexpr int kThumbWidth = 320, kThumbHeight = 180;

  /// Keeps a small copy of one captured screen, with the metres along the course where it was taken.
  void addFrame(const eng::CapturedImage& screen, float along);
  int frames() const { return int(thumbs_.size()); }
  /// Writes the sheet; false when the file cannot be written.
  bool write(const std::filesystem::path& file, const std::string& title, const CourseDef& course, const CoursePath& path) const;

 private:
  struct Thumb {
    std::vector<std::uint8_t> rgba;  // top row first
    float along = 0;
  };
  std::vector<Thumb> thumbs_;
};
