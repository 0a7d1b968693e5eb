// Where text sits inside its rectangle.
#pragma once

namespace eng {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// 0 left, 1 centre, 2 right.
inline int horizontalPart(TextAlign a) { return int(a) % 3; }
/// 0 upper, 1 middle, 2 lower.
inline int verticalPart(TextAlign a) { return int(a) / 3; }

}  // namespace eng
