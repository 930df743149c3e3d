#pragma once
// Keeping the gauge within reach: a place where too little of the dial shows
// to take hold of it is brought into a work area. Places are 64-bit here, so
// that any stored location plus an offset is exact.

#include <cstdint>

#include "types/pixmap.h"
#include "types/point.h"

namespace dialvane {

// A person can take hold of the gauge while one work area shows a square of
// GrabSize x GrabSize dial pixels, that is pixels of the face that are not
// the see-through black (a transparent corner of the window does not count).
inline constexpr int GrabSize = 20;

// Whether `area` shows a grabbable part of `face` with its top-left pixel at
// (left, top): a square of `grabSize` dial pixels (GrabSize at scale 1).
bool ShowsGrabbablePart(const PixelBuffer& face, int64_t left, int64_t top, const Rect& area,
                        int grabSize = GrabSize);

// Where a window of `width` x `height` with `face` at its top-left, asked at
// (left, top), stands: there when `area` shows a grabbable part of it, else
// moved the least so that it lies inside `area` (its left and top edges
// inside when the area is the smaller).
Point KeepInReach(const PixelBuffer& face, int width, int height, int64_t left, int64_t top,
                  const Rect& area, int grabSize = GrabSize);

// Placements never ask the screen about a window farther out than this.
inline constexpr int64_t FarOut = int64_t(1) << 30;

// The window's rectangle at (left, top), its corner moved in to within
// FarOut: a 32-bit rectangle that the screen can be asked about and whose
// distances to any screen can be squared in 64 bits.
Rect WindowRectWithin(int64_t left, int64_t top, int width, int height);

}  // namespace dialvane
