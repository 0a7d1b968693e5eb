/*
 * Measures a course's size from its definition alone, before anything is built: piece count first,
 * then items and summed length, and the first limit exceeded becomes the message returned.
 */
#include "level/CourseLimits.h"

#include <cmath>

float pieceLength(const CoursePiece& p) {
  switch (p.kind) {
    // The sign of the angle only picks the side, so it is dropped: -90 degrees at radius 40 gives
    // about 62.8 m.
    case PieceKind::Curve: return std::fabs(p.angle) * 3.14159265f / 180.0f * p.radius + p.length;
    case PieceKind::Loop: return 2 * 3.14159265f * p.radius + p.length;
    case PieceKind::Jump: return p.gap + p.length + 40;  // kicker and landing ramp
    default: return p.length;
  }
}

std::optional<std::string> courseOverLimits(const CourseDef& course) {
  if (course.pieces.size() > kMaxCoursePieces)
    return "the course has " + std::to_string(course.pieces.size()) + " pieces; at most " + std::to_string(kMaxCoursePieces) +
           " are laid out";
  std::size_t items = 0;
  double length = 0;
  // Taking absolute values keeps a negative length from cancelling another piece's metres.
  for (const CoursePiece& p : course.pieces) {
    items += p.items.size();
    // Non-finite sizes are refused piece by piece by the reader; here they would only poison the sum.
    if (std::isfinite(pieceLength(p))) length += std::fabs(pieceLength(p));
  }
  if (items > kMaxCourseItems)
    return "the course has " + std::to_string(items) + " items; at most " + std::to_string(kMaxCourseItems) + " are placed";
  if (length > kMaxCourseLength)
    return "the course is " + std::to_string(long(length)) + " m long; at most " + std::to_string(long(kMaxCourseLength)) +
           " m are laid out";
  // An empty result means within limits; a total exactly at a maximum passes.
  return std::nullopt;
}
