#pragma once
// The shadow's wide pen: 12 pixels wide with round ends and joins.
//
// Coverage rule: the pen's centre line runs through the end points taken as
// pixel corners (x, y); pixel (x, y) is covered exactly when its centre
// (x + 0.5, y + 0.5) lies at most PenRadius from the segment, i.e. inside
// the capsule of radius 6 around it. A single point thus covers a round spot
// 12 pixels across, and a horizontal segment a band of exactly 12 rows.
// Pixels outside the picture are clipped.

#include "types/pixmap.h"
#include "types/point.h"

namespace dialvane {

inline constexpr int PenRadius = 6;

void DrawWidePenSegment(PixelBuffer& picture, Point a, Point b, Pixel colour);
// The same with a pen of `radius` (at a display scale).
void DrawWidePenSegment(PixelBuffer& picture, Point a, Point b, Pixel colour, int radius);

}  // namespace dialvane
