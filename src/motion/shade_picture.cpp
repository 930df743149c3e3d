// Drawing the picture of one shadow window with the wide pen.

#include "motion/shade_picture.h"

#include <cmath>
#include <numbers>

#include "motion/wide_pen.h"
#include "types/rounding.h"

namespace dialvane {

namespace {

// Consecutive indices mostly round to the same pixels; a segment equal to
// the one just drawn would paint the same pixels again.
class ArcPen {
  public:
    ArcPen(PixelBuffer& picture, int radius) : picture_(picture), radius_(radius) {}
    void Segment(Point a, Point b) {
        if (drawn_ && a == lastA_ && b == lastB_) return;
        DrawWidePenSegment(picture_, a, b, ShadeColour, radius_);
        lastA_ = a;
        lastB_ = b;
        drawn_ = true;
    }

  private:
    PixelBuffer& picture_;
    const int radius_;
    Point lastA_, lastB_;
    bool drawn_ = false;
};

}  // namespace

ShadeArc ShadeAngles(DialId dial, int i, int shades) {
    const ShadeArcSpan& span = Dials[dial].shadeArc;
    const double n = shades - 1;
    return {span.first + int32_t(Round(span.firstDrift * i / n)),
            span.last + int32_t(Round(span.lastDrift * i / n))};
}

Point ShadePoint(Point center, double r, double d, int32_t t) {
    const double Hoek = (t / 1000.0 + 1) * std::numbers::pi;
    return {int32_t(Round(std::cos(Hoek) * r + center.X)),
            int32_t(Round(std::sin(Hoek) * r + (d + center.Y)))};
}

namespace {

// The picture of shadow `i` in a window of `size`, rings growing by
// `ringStep` a window, drawn with a pen of `penRadius`.
PixelBuffer DrawShade(const FormatGeometry& geometry, Point size, int ringStep, int penRadius,
                      int i) {
    PixelBuffer picture(size.X, size.Y);
    ArcPen pen(picture, penRadius);
    const double d = i * 0.2 * geometry.ShadeSkew;

    // Each dial's arc, then the outline's straight sides that join each
    // dial's arc to the next one's.
    PerDial<Point> starts, ends;
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        const DialGeometry& g = geometry.dials[dial];
        const ShadeArc arc = ShadeAngles(DialId(dial), i, geometry.Shades);
        const double r = ringStep * i + g.shadeWidth;
        starts[dial] = ShadePoint(g.shadeCenter, r, d, arc.first);
        ends[dial] = ShadePoint(g.shadeCenter, r, d, arc.last + 1);
        Point from = starts[dial];
        for (int32_t t = arc.first; t <= arc.last; ++t) {
            const Point to = ShadePoint(g.shadeCenter, r, d, t + 1);
            pen.Segment(from, to);
            from = to;
        }
    }
    for (std::size_t dial = 1; dial < DialCount; ++dial) {
        pen.Segment(starts[dial - 1], ends[dial]);
        pen.Segment(ends[dial - 1], starts[dial]);
    }
    return picture;
}

}  // namespace

PixelBuffer ShadePicture(const FormatGeometry& geometry, int faceWidth, int faceHeight, int i) {
    return DrawShade(geometry, {faceWidth + WindowMargin, faceHeight + WindowMargin}, ShadeRingStep,
                     PenRadius, i);
}

PixelBuffer ShadePicture(const ScaledGeometry& geometry, int i) {
    return DrawShade(geometry.img, geometry.WindowSize(), geometry.shadeRingStep,
                     ScaleLength(PenRadius, geometry.units), i);
}

}  // namespace dialvane
