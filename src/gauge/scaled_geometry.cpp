// The gauge's geometry at a display scale, on whole numbers only.

#include "gauge/scaled_geometry.h"

#include <algorithm>
#include <cmath>

#include "gauge/reach.h"
#include "gauge/snapping.h"
#include "types/rounding.h"

namespace dialvane {

namespace {

// Turns the gauge's base geometry into device pixels for a display scale. The scale first becomes
// a whole number of steps, held between these two bounds, and the centres and lengths are then
// scaled from it in 64-bit whole-number arithmetic. GeometryAt applies this to a whole format, and
// the placement functions at the end work from its result.
constexpr int32_t MinUnits = ScaleSteps;
constexpr int32_t MaxUnits = 8 * ScaleSteps;

// Floor of n / d for d > 0, also below zero.
int64_t FloorDiv(int64_t n, int64_t d) {
    // Plain division truncates toward zero, so the negative case rounds the magnitude up instead:
    // -7 / 2 gives -(8 / 2) = -4.
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

}  // namespace

int32_t ScaleUnits(double scale) {
    if (!(scale >= 1)) return MinUnits;  // NaN too
    // Settled before lround, which has no defined result for infinity or a value too large for
    // long.
    if (scale >= 8) return MaxUnits;
    return int32_t(std::clamp<long>(std::lround(Dbl(scale * ScaleSteps)), MinUnits, MaxUnits));
}

// At 600 units (scale 1.25) centre 10 gives 21 x 600 / 960 = 13.125, so pixel 13.
int32_t ScaleCentre(int32_t c, int32_t units) {
    // floor((c + 0.5) u / S) = floor((2c + 1) u / 2S)
    return int32_t(FloorDiv((2 * int64_t(c) + 1) * units, 2 * int64_t(ScaleSteps)));
}

// At 600 units length 10 is 12.5 and becomes 13, while -10 becomes -12, as halves go upwards below
// zero too.
int32_t ScaleLength(int32_t v, int32_t units) {
    // floor(v u / S + 1/2)
    return int32_t(FloorDiv(2 * int64_t(v) * units + ScaleSteps, 2 * int64_t(ScaleSteps)));
}

Point ScaleCentre(Point c, int32_t units) {
    return {ScaleCentre(c.X, units), ScaleCentre(c.Y, units)};
}

Point ScaleCorner(Point c, int32_t units) {
    return {ScaleLength(c.X, units), ScaleLength(c.Y, units)};
}

ScaledGeometry GeometryAt(int asked, double scale) {
    const int format = asked == 0 ? 0 : 1;
    const FormatGeometry& base = FormatGeometries[std::size_t(format)];
    const int32_t u = ScaleUnits(scale);
    const auto len = [u](int32_t v) { return ScaleLength(v, u); };

    ScaledGeometry g;
    g.units = u;
    FormatGeometry& d = g.img;
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        const DialGeometry& from = base.dials[dial];
        DialGeometry& to = d.dials[dial];
        to.hub = ScaleCentre(from.hub, u);
        to.text = ScaleCorner(from.text, u);
        to.needleLength = len(from.needleLength);
        to.needleWidth = from.needleWidth;
        to.rootRadius = len(from.rootRadius);
        to.tipExtension = len(from.tipExtension);
        to.shadeCenter = ScaleCentre(from.shadeCenter, u);
        to.shadeWidth = len(from.shadeWidth);
    }
    d.FontSize = len(base.FontSize);
    d.ShadeSkew = len(base.ShadeSkew);
    d.Shades = base.Shades;

    g.face = ScaleCorner(FaceSize[std::size_t(format)], u);
    g.windowMargin = len(WindowMargin);
    g.textCellWidth = len(TextCellWidth);
    // The cell scales as a whole, like the face.
    g.textCellHeight = len(TextCellHeight(base));
    // Scaled from the pixel size at scale 1, not worked out from the already rounded d.FontSize,
    // so rounding errors do not add up.
    g.figurePixels = len(FigurePixelSize(base.FontSize));
    g.shadowOffset = len(ShadowOffset);
    g.shadeRingStep = len(ShadeRingStep);
    // The distance that snaps is SnapBuffer - 1; that distance scales.
    g.snapBuffer = len(SnapBuffer - 1) + 1;
    g.grabSize = len(GrabSize);
    g.menuDrop = len(MenuDrop);
    g.defaultInset = len(DefaultInset);
    return g;
}

Point DefaultLocationAt(const Rect& primaryWorkArea, const ScaledGeometry& g) {
    return {primaryWorkArea.Right - g.face.X - g.defaultInset,
            primaryWorkArea.Top + g.defaultInset};
}

Point FormatOffsetAt(int format, double scale) {
    if (format == 0) return {};
    // Each hub is scaled before subtracting, because the rounded difference can differ from the
    // scaled difference: at 600 units centres 2 and 1 land on 3 and 1, two apart, yet a length of
    // 1 stays 1.
    return GeometryAt(0, scale).img.dials[ProcessorDial].hub -
           GeometryAt(1, scale).img.dials[ProcessorDial].hub;
}

}  // namespace dialvane
