// Antialiased lines into the renderer's pixel buffer.

#include "gauge/lines.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "types/rounding.h"

namespace dialvane {

namespace {

#if defined(__x86_64__)
// The control registers without the sticky exception flags.
struct FpControl {
    unsigned mxcsr;
    unsigned short x87;
    bool operator==(const FpControl&) const = default;
};

FpControl ReadFpControl() {
    FpControl c{_mm_getcsr() & ~0x3Fu, 0};
    __asm__ volatile("fnstcw %0" : "=m"(c.x87));
    return c;
}

// Reading the control registers costs little; a full reset of the
// environment costs more than the rest of a needle line, so it is done only
// when something has changed the registers.
void ResetFloatingPoint() {
    static const FpControl defaults = [] {
        std::fesetenv(FE_DFL_ENV);
        return ReadFpControl();
    }();
    if (!(ReadFpControl() == defaults)) std::fesetenv(FE_DFL_ENV);
}
#else
void ResetFloatingPoint() {
    std::fesetenv(FE_DFL_ENV);
}
#endif

// Round for a blended channel (0..255): halves to the even neighbour, the
// same as Round, but inline; lrint and nearbyint are library calls here and
// this runs six times per step.
inline int RoundChannel(double v) {
#if FLT_EVAL_METHOD == 0
    // Adding 1.5 x 2^52 leaves no bits below the units, so the sum is rounded
    // in the current mode, which the routine has just set to nearest-even.
    constexpr double shift = 6755399441055744.0;
    // Without -ffast-math the compiler may not fold (v + shift) - shift.
    return int((v + shift) - shift);
#else
    // x87 evaluates in extended precision, where the shift trick fails.
    int i = int(v);  // v >= 0: truncation is the floor
    const double rest = v - i;
    if (rest > 0.5 || (rest == 0.5 && (i & 1))) ++i;
    return i;
#endif
}

// Blends one pixel given in the routine's internal axes. The axis mapping is
// a template argument so the inner loop carries no branch for it.
template <bool Swapped>
class Plotter {
  public:
    Plotter(PixelBuffer& pixmap, PackedColor color, int width, int height)
        : rows_(pixmap.Data()),
          stride_(pixmap.Width()),
          red_(double(color & 0xFF)),
          green_(double((color >> 8) & 0xFF)),
          blue_(double((color >> 16) & 0xFF)),
          // Never past the buffer, even when it is smaller than the face.
          width_(std::min(width, pixmap.Width())),
          height_(std::min(height, pixmap.Height())) {}

    void operator()(double x, double y, double c) const {
        const double column = Swapped ? x : y;
        const double row = Swapped ? y : x;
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
        Pixel& p = rows_[std::ptrdiff_t(row) * stride_ + std::ptrdiff_t(column)];
        const double keep = Dbl(1 - c);
        p.R = uint8_t(RoundChannel(Blend(p.R, keep, red_, c)) & 0xFF);
        p.G = uint8_t(RoundChannel(Blend(p.G, keep, green_, c)) & 0xFF);
        p.B = uint8_t(RoundChannel(Blend(p.B, keep, blue_, c)) & 0xFF);
    }

  private:
    // old x (1 - c) + line x c, each product and the sum a double.
    static double Blend(uint8_t old, double keep, double line, double c) {
        return Dbl(Dbl(old * keep) + Dbl(line * c));
    }

    Pixel* rows_;
    std::ptrdiff_t stride_;
    double red_, green_, blue_;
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

// The two ends, then the span from the first end toward the second.
template <bool Swapped>
void DrawSteps(const Plotter<Swapped>& plot, double x1, double y1, double x2, double y2,
               double gradient) {
    double xend = RoundEven(x1);
    double yend = Dbl(y1 + Dbl(gradient * Dbl(xend - x1)));
    double xgap = Dbl(1 - Frac(Dbl(x1 + 0.5)));
    const double xpxl1 = xend;
    const double ypxl1 = Floor(yend);
    plot(xpxl1, ypxl1, Dbl(Dbl(1 - Frac(yend)) * xgap));
    plot(xpxl1, ypxl1 + 1, Dbl(Frac(yend) * xgap));
    double intery = Dbl(yend + gradient);

    xend = RoundEven(x2);
    yend = Dbl(y2 + Dbl(gradient * Dbl(xend - x2)));
    xgap = Frac(Dbl(x2 + 0.5));
    const double xpxl2 = xend;
    const double ypxl2 = Floor(yend);
    plot(xpxl2, ypxl2, Dbl(Dbl(1 - Frac(yend)) * xgap));
    plot(xpxl2, ypxl2 + 1, Dbl(Frac(yend) * xgap));

    const int32_t first = SpanBound(xpxl1) + 1;
    const int32_t last = SpanBound(xpxl2) - 1;
    for (int32_t x = first; x <= last; ++x) {
        const double fy = Floor(intery);
        const double fr = Frac(intery);
        plot(x, fy, Dbl(1 - fr));
        plot(x, fy + 1, fr);
        intery = Dbl(intery + gradient);
    }
}

}  // namespace

void DrawAntialisedLineOnPixmap(PixelBuffer& Pixmap, double AX1, double AY1, double AX2, double AY2,
                                PackedColor LineColor, int clipWidth, int clipHeight) {
    // Internal x starts as the caller's Y.
    double x1 = AY1, y1 = AX1, x2 = AY2, y2 = AX2;
    double dix = Dbl(x2 - x1);
    double diy = Dbl(y2 - y1);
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
    ResetFloatingPoint();
    // Coincident end points (0/0) count as a flat line, so the dot gets the
    // two end blends instead of NaN positions.
    const double gradient = dix == 0 ? 0.0 : Dbl(diy / dix);

    if (swapped) {
        DrawSteps(Plotter<true>(Pixmap, LineColor, clipWidth, clipHeight), x1, y1, x2, y2,
                  gradient);
    } else {
        DrawSteps(Plotter<false>(Pixmap, LineColor, clipWidth, clipHeight), x1, y1, x2, y2,
                  gradient);
    }
}

}  // namespace dialvane
