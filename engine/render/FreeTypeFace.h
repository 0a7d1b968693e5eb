// A font file's glyphs through FreeType, which checks every table against the file's size.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontFace.h"

namespace eng {

class FreeTypeFace : public FontFace {
 public:
  /// nullptr, with the reason in error, when the bytes are not a usable scalable font (also when the
  /// everyday glyphs cannot be drawn: a cut file often has a readable header).
  static std::unique_ptr<FreeTypeFace> open(std::vector<std::uint8_t> bytes, std::string& error);
  /// The same checks on a font file that FreeType reads as glyphs are asked for, so the file's bytes
  /// do not sit in memory for the whole run.
  static std::unique_ptr<FreeTypeFace> openFile(const std::filesystem::path& file, std::string& error);
  ~FreeTypeFace() override;
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  FaceMetrics metrics(int pixelSize) const override;
  bool hasGlyph(char32_t codepoint) const override;
  bool render(char32_t codepoint, int pixelSize, RasterGlyph& out) override;
  float kerning(char32_t left, char32_t right, int pixelSize) const override;

 private:
  FreeTypeFace() = default;
  bool usable(std::string& error);
  struct Handles;
  std::unique_ptr<Handles> ft_;
  // FreeType reads a face opened from memory from this buffer for as long as the face lives.
  std::vector<std::uint8_t> bytes_;
  int currentSize_ = 0;
};

}  // namespace eng
