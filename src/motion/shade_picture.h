#pragma once
// The picture of one shadow window: a dark ring-shaped outline of the dials
// and the bridges between them, drawn with the wide pen on pure black.

#include <cstdint>

#include "gauge/geometry.h"
#include "gauge/scaled_geometry.h"
#include "types/pixmap.h"
#include "types/point.h"

namespace dialvane {

// The band's colour, RGB(10, 10, 10): near black, but not the key colour.
inline constexpr Pixel ShadeColour{10, 10, 10, 0};

// First and last angle index of the arc of `dial` in shadow `i` when the
// format uses `shades` windows; the arc runs on to last + 1.
struct ShadeArc {
    int32_t first;
    int32_t last;
};
ShadeArc ShadeAngles(DialId dial, int i, int shades);

// Point of angle index t on the ring of radius r around `center`, shifted
// down by d: theta = (t / 1000 + 1) pi, both coordinates rounded halves to even.
Point ShadePoint(Point center, double r, double d, int32_t t);

// The whole picture of shadow `i`, (faceWidth + 12) x (faceHeight + 12).
PixelBuffer ShadePicture(const FormatGeometry& geometry, int faceWidth, int faceHeight, int i);

// The same at a display scale: the scaled window's size, centres, radii,
// ring step, drift and pen. At scale 1 the picture above.
PixelBuffer ShadePicture(const ScaledGeometry& geometry, int i);

}  // namespace dialvane
