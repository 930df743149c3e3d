#include "gauge/lines.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "gauge/rounding.h"

namespace dialvane {

namespace {

// Blends one pixel given in the routine's internal axes.
class Plotter {
  public:
    Plotter(TPixmap& pixmap, TColor color, bool swapped, int width, int height)
        : pixmap_(pixmap),
          red_(double(color & 0xFF)),
          green_(double((color >> 8) & 0xFF)),
          blue_(double((color >> 16) & 0xFF)),
          swapped_(swapped),
          // Never past the buffer, even when it is smaller than the face.
          width_(std::min(width, pixmap.Width())),
          height_(std::min(height, pixmap.Height())) {}

    void operator()(double x, double y, double c) const {
        const double column = swapped_ ? x : y;
        const double row = swapped_ ? y : x;
        // Written so that NaN coordinates are skipped as well.
        if (!(column >= 0 && row >= 0 && column < width_ && row < height_)) return;
        // Left of or above the picture Frac's truncation toward zero yields
        // coverages outside 0..1; held to 0..1 a channel stays between its
        // old value and the line's and never wraps.
        if (!(c > 0)) {
            c = 0;
        } else if (c > 1) {
            c = 1;
        }
        // Coordinates are whole numbers here, so the conversion is exact.
        TRGB32& p = pixmap_[int(row)][int(column)];
        const double keep = 1 - c;
        p.R = uint8_t(std::lrint(p.R * keep + red_ * c) & 0xFF);
        p.G = uint8_t(std::lrint(p.G * keep + green_ * c) & 0xFF);
        p.B = uint8_t(std::lrint(p.B * keep + blue_ * c) & 0xFF);
    }

  private:
    TPixmap& pixmap_;
    double red_, green_, blue_;
    bool swapped_;
    int width_, height_;
};

// The span counter is 32 bits; keep absurd or non-finite bounds from
// overflowing the conversion.
int32_t SpanBound(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min() + 2.0;
    constexpr double hi = std::numeric_limits<int32_t>::max() - 2.0;
    if (!(v >= lo)) return std::isnan(v) ? 0 : int32_t(lo);
    if (v > hi) return int32_t(hi);
    return int32_t(v);
}

}  // namespace

void DrawAntialisedLineOnPixmap(TPixmap& Pixmap, double AX1, double AY1, double AX2, double AY2,
                                TColor LineColor, int clipWidth, int clipHeight) {
    // Internal x starts as the caller's Y.
    double x1 = AY1, y1 = AX1, x2 = AY2, y2 = AX2;
    double dix = x2 - x1;
    double diy = y2 - y1;
    const bool swapped = std::fabs(diy) > std::fabs(dix);
    if (swapped) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        std::swap(dix, diy);
    }
    if (!(x2 > x1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }

    // Masked exceptions and round-to-nearest: Round below halves to even,
    // and a bad division never faults.
    std::fesetenv(FE_DFL_ENV);
    // Coincident end points (0/0) count as a flat line, so the dot gets the
    // two end blends instead of NaN positions.
    const double gradient = dix == 0 ? 0.0 : diy / dix;

    const Plotter plot(Pixmap, LineColor, swapped, clipWidth, clipHeight);

    double xend = RoundEven(x1);
    double yend = y1 + gradient * (xend - x1);
    double xgap = 1 - Frac(x1 + 0.5);
    const double xpxl1 = xend;
    const double ypxl1 = Floor(yend);
    plot(xpxl1, ypxl1, (1 - Frac(yend)) * xgap);
    plot(xpxl1, ypxl1 + 1, Frac(yend) * xgap);
    double intery = yend + gradient;

    xend = RoundEven(x2);
    yend = y2 + gradient * (xend - x2);
    xgap = Frac(x2 + 0.5);
    const double xpxl2 = xend;
    const double ypxl2 = Floor(yend);
    plot(xpxl2, ypxl2, (1 - Frac(yend)) * xgap);
    plot(xpxl2, ypxl2 + 1, Frac(yend) * xgap);

    const int32_t first = SpanBound(xpxl1) + 1;
    const int32_t last = SpanBound(xpxl2) - 1;
    for (int32_t x = first; x <= last; ++x) {
        const double fy = Floor(intery);
        const double fr = Frac(intery);
        plot(x, fy, 1 - fr);
        plot(x, fy + 1, fr);
        intery += gradient;
    }
}

}  // namespace dialvane
