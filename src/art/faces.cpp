// The dial faces of both formats and the program icon, drawn from code.

#include "art/faces.h"

#include <algorithm>
#include <cmath>

#include "art/dial.h"
#include "gauge/geometry.h"
#include "gauge/scaled_geometry.h"

namespace dialvane {
namespace {

// Inclusive pixel columns and rows to the continuous box that covers them.
Box Cells(int left, int top, int right, int bottom) {
    return {left - 0.5, top - 0.5, right + 0.5, bottom + 0.5};
}

// Inclusive scale-1 columns and rows to the box that covers them at the
// geometry's scale, its edges on pixel edges as the text cells' are.
Box Cells(const ScaledGeometry& g, int left, int top, int right, int bottom) {
    const auto edge = [&g](int v) { return ScaleLength(v, g.units); };
    return Cells(edge(left), edge(top), edge(right + 1) - 1, edge(bottom + 1) - 1);
}

Box Union(Box a, Box b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The readout window covers the whole text cell the figures are OR-ed into,
// and the window extent the artwork has always had.
Box ReadoutFor(const ScaledGeometry& g, Point text, Box extent) {
    const Box cell =
        Cells(text.X, text.Y, text.X + g.textCellWidth - 1, text.Y + g.textCellHeight - 1);
    return Union(cell, extent);
}

// The instrument of `dial` in format `format` (0 or 1) at the geometry's
// scale, from its description.
Dial InstrumentOf(std::size_t dial, int format, const ScaledGeometry& sg) {
    const DialDescription& description = Dials[dial];
    const DialFace& f = description.face[std::size_t(format)];
    const Point hub = sg.img.dials[dial].hub;
    Dial d;
    d.cx = hub.X;
    d.cy = hub.Y;
    d.scale = sg.Scale();
    d.chip = description.chip;
    d.hub = description.hubRadius;
    d.zeroDeg = f.zeroDeg, d.stepDeg = f.stepDeg;
    d.warmFrom = description.warmFrom;
    d.outer = f.outer, d.rim = f.rim;
    d.tickIn = f.tickIn, d.tickOut = f.tickOut, d.tickHalf = f.tickHalf, d.zeroHalf = f.zeroHalf;
    d.bandIn = f.bandIn, d.bandOut = f.bandOut;
    d.knobDeg = f.knobDeg, d.knobAt = f.knobAt, d.knobSize = f.knobSize;
    const CellRange& r = f.readout;
    d.readout =
        ReadoutFor(sg, sg.img.dials[dial].text, Cells(sg, r.left, r.top, r.right, r.bottom));
    return d;
}

// Smooth union of two discs: the cast bridge between two dials.
double BridgeDistance(const Dial& a, const Dial& b, double x, double y) {
    const double da = std::hypot(a.LocalX(x), a.LocalY(y)) - a.outer;
    const double db = std::hypot(b.LocalX(x), b.LocalY(y)) - b.outer;
    const double k = 0.45 * b.outer;
    const double h = Clamp01(0.5 + 0.5 * (db - da) / k);
    return db * (1 - h) + da * h - k * h * (1 - h);
}

bool PaintBridge(const Dial& front, const Dial& behind, double x, double y, Sample& s) {
    const double d = BridgeDistance(front, behind, x, y);
    if (d > 0) return false;
    const double e = 0.01;
    double gx = BridgeDistance(front, behind, x + e, y) - BridgeDistance(front, behind, x - e, y);
    double gy = BridgeDistance(front, behind, x, y + e) - BridgeDistance(front, behind, x, y - e);
    const double len = std::hypot(gx, gy);
    gx /= len, gy /= len;
    // Rounded edge, flat in the middle.
    const double slope = 0.92 * (1 - SmoothStep(0, 4, -d));
    Rgb c = Chrome(TiltedNormal(gx, gy, slope)) * 0.92;
    c = c * (1 - 0.35 * SmoothStep(-0.8, 0, d));
    s.Paint(c);
    return true;
}

// The dial in front throws a soft shadow on those behind it.
void FrontShadow(const Dial& front, double x, double y, Sample& s) {
    const double r = std::hypot(front.LocalX(x) - 1.0, front.LocalY(y) - 1.4);
    s.Blend({20, 20, 24}, 0.5 * (1 - SmoothStep(front.outer - 1, front.outer + 3.5, r)));
}

}  // namespace

PixelBuffer DrawFace(int format, double scale) {
    const ScaledGeometry g = GeometryAt(format, scale);
    format = format == 0 ? 0 : 1;
    PerDial<Dial> dials;
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        dials[dial] = InstrumentOf(dial, format, g);
    }
    const Dial& front = dials[ProcessorDial];
    const auto size = g.face;
    // The processor dial stands in front; each other one stands behind it,
    // joined to it by a bridge.
    const Scene scene = [&](double x, double y) {
        Sample s;
        if (PaintDial(front, x, y, s)) return s;
        for (std::size_t dial = 0; dial < DialCount; ++dial) {
            if (dial == ProcessorDial) continue;
            if (PaintDial(dials[dial], x, y, s) || PaintBridge(front, dials[dial], x, y, s)) {
                FrontShadow(front, x, y, s);
                return s;
            }
        }
        return s;
    };
    // Drawn at start and at a change of scale: the grid keeps the cost near
    // that of 100 % (at 1 exactly the carried pictures).
    return ToKeyedPixmap(size.X, size.Y,
                         Rasterise(size.X, size.Y, scene, GridAt(g.units, ScaleSteps)));
}

namespace {

// The icon's geometry is drawn for 32 pixels and scaled to the others; strokes
// keep at least about one pixel so that small icons stay crisp, and the
// smallest show every other tick so that the scale does not run together.
constexpr int DesignSize = 32;

struct IconDial {
    Dial dial;
    double needleTip = 0, needleTail = 0, needleHalf = 0, cap = 0;
};

IconDial IconDialFor(int size) {
    const double s = double(size) / DesignSize;
    IconDial icon;
    Dial& d = icon.dial;
    d.cx = d.cy = (size - 1) / 2.0;
    d.outer = size / 2.0 - 0.5;
    d.rim = std::max(2.6 * s, 1.5);
    d.zeroDeg = 150, d.stepDeg = 24, d.warmFrom = 0.65;
    d.tickIn = 8.8 * s, d.tickOut = 12.2 * s;
    d.tickHalf = std::max(0.6 * s, 0.5), d.zeroHalf = std::max(1.1 * s, 0.75);
    d.bandIn = 9.2 * s, d.bandOut = 11.4 * s;
    icon.needleTip = 12 * s;
    icon.needleTail = -3 * s;
    icon.needleHalf = std::max(1.7 * s, 1.1);
    icon.cap = std::max(2.6 * s, 1.6);
    if (size < DesignSize) {
        d.tickEvery = 2;
        d.tickHalf = 0.65;
    }
    if (size <= 16) {
        // Room for the 0, 50 and 100 % marks, a bolder band and needle only.
        d.tickEvery = 5;
        d.tickIn = 4.2, d.bandIn = 4.2, d.bandOut = 6.2;
        icon.needleHalf = 1.4;
        icon.cap = 1.9;
    }
    return icon;
}

// The needle at 70 %: a red blade from a short tail to a point.
bool Needle(const IconDial& icon, double x, double y) {
    const Dial& d = icon.dial;
    const double a = (d.zeroDeg + 7 * d.stepDeg) * 3.14159265358979323846 / 180;
    const double dx = x - d.cx, dy = y - d.cy;
    const double along = dx * std::cos(a) + dy * std::sin(a);
    const double across = std::abs(-dx * std::sin(a) + dy * std::cos(a));
    const double tip = icon.needleTip, tail = icon.needleTail;
    if (along < tail || along > tip) return false;
    return across <= icon.needleHalf * (along < 0 ? 1 : (tip - along) / tip);
}

}  // namespace

PixelBuffer DrawIcon(int size) {
    const IconDial icon = IconDialFor(size);
    const Dial& d = icon.dial;
    const double capLight = 2.2 * size / DesignSize;
    const Scene scene = [&](double x, double y) {
        Sample s;
        if (!PaintDial(d, x, y, s)) return s;
        if (Needle(icon, x, y)) s.Paint({216, 22, 22});
        const double r = std::hypot(x - d.cx, y - d.cy);
        if (r <= icon.cap) {
            s.Paint(Satin(Normalised({x - d.cx, y - d.cy, capLight}), {150, 152, 160}));
        }
        return s;
    };
    const auto pixels = Rasterise(size, size, scene);
    PixelBuffer picture(size, size);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            const Coverage& px = pixels[std::size_t(row * size + col)];
            const auto ch = [](double v) {
                return uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
            };
            const uint8_t alpha = ch(px.covered * 255);
            if (alpha == 0) continue;
            picture[row][col] = {ch(px.colour.b), ch(px.colour.g), ch(px.colour.r), alpha};
        }
    }
    return picture;
}

}  // namespace dialvane
