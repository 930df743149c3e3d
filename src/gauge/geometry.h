#pragma once
// Per-format geometry of the gauge: hubs, text cells, needles, font, shadow.

#include <array>
#include <cstdint>

#include "types/point.h"

namespace dialvane {

struct FormatGeometry {
    Point CPUCenter;
    Point MEMCenter;
    Point CPUText;
    Point MEMText;
    int32_t CPUPointer;
    int32_t MEMPointer;
    int32_t CPUWidth;
    int32_t MEMWidth;
    int32_t FontSize;
    int32_t ShadeSkew;
    int32_t Shades;
    Point CPUShadeCenter;
    Point MEMShadeCenter;
    int32_t CPUShadeWidth;
    int32_t MEMShadeWidth;
    friend bool operator==(const FormatGeometry&, const FormatGeometry&) = default;
};

// Index 0 small, 1 large.
// clang-format off
inline constexpr std::array<FormatGeometry, 2> FormatGeometries = {{
    // CPUCenter MEMCenter  CPUText    MEMText   Ptr    Width  Font Skew Shades CPUShade  MEMShade ShadeWidths
    {{52, 53},  {104, 32}, {40, 74},  {92, 40},  8, 4,  16, 22,  7,   0,   3,   {57, 58}, {109, 35}, 35, 25},
    {{67, 81},  {142, 49}, {53, 106}, {124, 64}, 12, 6, 24, 32,  8,   1,   7,   {71, 86}, {147, 53}, 53, 38},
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
// A needle's root lies this far from its hub, its tip this much farther
// than its parallel-sided part reaches (processor, memory).
inline constexpr int CPURootRadius = 16, CPUTipExtension = 20;
inline constexpr int MEMRootRadius = 12, MEMTipExtension = 18;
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
inline Point DeltaPosFor(int format) {
    return format == 0 ? Point{} : FormatGeometries[0].CPUCenter - FormatGeometries[1].CPUCenter;
}

}  // namespace dialvane
