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

ShadeArc ShadeAngles(int i, int shades) {
    const double n = shades - 1;
    return {int32_t(Round(35.0 * i / n)) - 915, 650 - int32_t(Round(50.0 * i / n))};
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
    const ShadeArc arc = ShadeAngles(i, geometry.Shades);
    const double d = i * 0.2 * geometry.ShadeSkew;

    const double rc = ringStep * i + geometry.CPUShadeWidth;
    const Point CloseLeftDn = ShadePoint(geometry.CPUShadeCenter, rc, d, arc.dif1);
    const Point CloseLeftUp = ShadePoint(geometry.CPUShadeCenter, rc, d, arc.dif2 + 1);
    Point from = CloseLeftDn;
    for (int32_t y = arc.dif1; y <= arc.dif2; ++y) {
        const Point to = ShadePoint(geometry.CPUShadeCenter, rc, d, y + 1);
        pen.Segment(from, to);
        from = to;
    }

    const double rm = ringStep * i + geometry.MEMShadeWidth;
    const Point CloseRightUp = ShadePoint(geometry.MEMShadeCenter, rm, d, 400);
    const Point CloseRightDn = ShadePoint(geometry.MEMShadeCenter, rm, d, 1401);
    from = CloseRightUp;
    for (int32_t y = 400; y <= 1400; ++y) {
        const Point to = ShadePoint(geometry.MEMShadeCenter, rm, d, y + 1);
        pen.Segment(from, to);
        from = to;
    }

    pen.Segment(CloseLeftDn, CloseRightDn);
    pen.Segment(CloseLeftUp, CloseRightUp);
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
