#pragma once
// The gauge's geometry at a display scale: every length and centre of a
// format, and every pixel constant of placement and motion, in device pixels.
// At scale 1 these are exactly the numbers the gauge has always used.
//
// Rounding rule (one for each kind of number, all halves upwards):
// - A scale is taken in steps of 1/ScaleSteps, so that all arithmetic is on
//   whole numbers and every build (x87 included) gets the same pixels; the
//   steps hold every dpi/96 and every 1/120 exactly.
// - A centre c (a pixel the needles turn about, a shadow ring's centre) goes
//   to the pixel whose square holds the scaled centre of pixel c:
//   floor((c + 0.5) s), the same as round((c + 0.5) s - 0.5). The hubs stay
//   on the same relative spot of the face and the needles on whole pixels.
// - A corner (the top-left pixel of a text cell) and a size or length (face,
//   cell, margin, radius, needle length, distance): round(v s).
// - Counts are not scaled: the number of shadow windows, and a needle's
//   width, which counts lines at fixed angles (the needle grows with its
//   root radius).
// - Edge snapping: the farthest distance that snaps (SnapBuffer - 1) scales.
// The shadows' wide pen scales its radius by ScaleLength where it is drawn.

#include <cstdint>

#include "gauge/geometry.h"
#include "types/point.h"

namespace dialvane {

// A scale is a whole number of these steps: 480 is 96 x 5 and 120 x 4.
inline constexpr int32_t ScaleSteps = 480;

// The steps of `scale`, held to 1 .. 8 (never smaller than the gauge has
// always been; a NaN is 1).
int32_t ScaleUnits(double scale);

// The rules above, for a scale of `units` steps.
int32_t ScaleCentre(int32_t c, int32_t units);
int32_t ScaleLength(int32_t v, int32_t units);
Point ScaleCentre(Point c, int32_t units);
Point ScaleCorner(Point c, int32_t units);

struct ScaledGeometry {
    int32_t units = ScaleSteps;  // the scale, in ScaleSteps
    FormatGeometry img{};        // centres, corners and lengths scaled
    Point face;                  // face size
    int32_t windowMargin = 0;    // the window is this much wider and taller
    int32_t textCellWidth = 0;
    int32_t textCellHeight = 0;
    int32_t figurePixels = 0;  // the figures' font: s times its pixel height at 1
    int32_t shadowOffset = 0;
    int32_t shadeRingStep = 0;
    int32_t snapBuffer = 0;  // edges closer than this snap
    int32_t grabSize = 0;    // the square that keeps the gauge in reach
    int32_t menuDrop = 0;
    int32_t defaultInset = 0;

    double Scale() const { return double(units) / ScaleSteps; }
    Point WindowSize() const { return face + Point{windowMargin, windowMargin}; }
};

// The geometry of format `format` (0 small, any other the large) at `scale`.
// Pure: depends on its arguments only.
ScaledGeometry GeometryAt(int format, double scale);

// DefaultLocation at this geometry: the face ends defaultInset pixels short
// of the work area's right edge (the window defaultInset - windowMargin),
// defaultInset below its top.
Point DefaultLocationAt(const Rect& primaryWorkArea, const ScaledGeometry& g);

// FormatOffsetFor at `scale`: keeps the processor hub on the same device pixel
// when the format changes.
Point FormatOffsetAt(int format, double scale);

}  // namespace dialvane
