// How big a course may be: a file past these is refused with a message rather than laid out (its
// geometry and physics bodies would take seconds and hundreds of megabytes). The shipped courses use
// about a tenth of either.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "level/CourseFile.h"

inline constexpr std::size_t kMaxCoursePieces = 400;
inline constexpr std::size_t kMaxCourseItems = 2000;
/// Metres along the centre line, summed over the pieces.
inline constexpr float kMaxCourseLength = 40000;

/// The centre line's length of one piece, as laid out (a jump counts its take-off, gap and landing).
float pieceLength(const CoursePiece& piece);
/// What is over a cap, or nothing.
std::optional<std::string> courseOverLimits(const CourseDef& course);
