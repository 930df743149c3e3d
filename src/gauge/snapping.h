#pragma once
// Edge snapping: every move of the gauge window that keeps its size sticks
// to the work area's edges when it comes close to them.

#include "types/point.h"

namespace dialvane {

inline constexpr int SnapBuffer = 10;

// Checks the window's left, top, right and bottom edges in that order against
// the same edges of `workArea`; an edge less than `snapBuffer` pixels away
// (either side) is moved exactly onto it. Returns the adjusted top-left.
Point SnapToWorkArea(const Rect& window, const Rect& workArea, int snapBuffer = SnapBuffer);

}  // namespace dialvane
