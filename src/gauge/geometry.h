#pragma once
// Per-format geometry of the gauge: the dials' hubs, text cells, needles and
// shadow rings from the dial table, the figures' font and the shadows; the
// face sizes and the pixel constants of placement and motion.

#include <array>
#include <cstdint>

#include "gauge/dials.h"
#include "types/point.h"

namespace dialvane {

// The whole geometry of one format: each dial's and the format's own numbers.
struct FormatGeometry {
    PerDial<DialGeometry> dials;
    int32_t FontSize;
    int32_t ShadeSkew;
    int32_t Shades;
    friend bool operator==(const FormatGeometry&, const FormatGeometry&) = default;
};

// The geometry of format `format`: the dials' from their descriptions.
constexpr FormatGeometry FormatGeometryOf(std::size_t format, int32_t fontSize, int32_t shadeSkew,
                                          int32_t shades) {
    FormatGeometry geometry{{}, fontSize, shadeSkew, shades};
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        geometry.dials[dial] = Dials[dial].geometry[format];
    }
    return geometry;
}

// Index 0 small, 1 large.
// clang-format off
inline constexpr PerFormat<FormatGeometry> FormatGeometries = {{
    //               format  font  skew  shades
    FormatGeometryOf(0,      7,    0,    3),
    FormatGeometryOf(1,      8,    1,    7),
}};
// clang-format on

// Face sizes of the two formats.
inline constexpr std::array<Point, 2> FaceSize = {{{138, 105}, {193, 148}}};

// The gauge window is this much wider and taller than the face.
inline constexpr int WindowMargin = 12;

// Pixel height of the figures' font of `pointSize` points at 96 dpi, rounded
// as Windows' MulDiv does: halves away from zero (7 -> 9, 8 -> 11).
inline constexpr int FigurePixelSize(int pointSize) {
    const int num = pointSize * 96;
    return num >= 0 ? (num + 36) / 72 : -((-num + 36) / 72);
}

// Text cells are 30 pixels wide and FontSize + 4 high.
inline constexpr int TextCellWidth = 30;
inline int TextCellHeight(const FormatGeometry& d) {
    return d.FontSize + 4;
}

// Pixel constants of placement and motion at scale 1, beside the format
// table: the shadows' offset up and left of the gauge window, and how far
// below the pointer the dial's menu opens.
inline constexpr int ShadowOffset = 5;
inline constexpr int MenuDrop = 40;
// The default location stands this far in from the work area's right edge
// (beyond the face) and below its top.
inline constexpr int DefaultInset = 20;
// Shadow rings: each further shadow window's ring is this much wider.
inline constexpr int ShadeRingStep = 2;

// Top-right corner of the primary work area for a face of the given width:
// the window ends 8 pixels short of its right edge, 20 pixels below its top.
inline Point DefaultLocation(const Rect& primaryWorkArea, int faceWidth) {
    return {primaryWorkArea.Right - faceWidth - DefaultInset, primaryWorkArea.Top + DefaultInset};
}

// A stored location whose X and Y add up to 0 stands for the default
// location; summed in 64 bits, as any stored pair may be read.
inline bool StandsForDefault(Point stored) {
    return int64_t(stored.X) + stored.Y == 0;
}

// Offset from the stored (small-format) location to the window's top-left
// corner: keeps the processor hub on the same screen point.
inline Point FormatOffsetFor(int format) {
    return format == 0
               ? Point{}
               : Dials[ProcessorDial].geometry[0].hub - Dials[ProcessorDial].geometry[1].hub;
}

}  // namespace dialvane
