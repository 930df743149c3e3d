#pragma once
// A second, deliberately plain derivation of the antialiased line and of the
// needle fans, written from their description with every step spelt out and
// every value rounded to a double as it is formed (so it gives the same
// pixels on an x87 unit as on SSE2). The pixel tests compare the real
// routines against it; it shares no code with them.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "types/pixmap.h"

namespace dialvane::reference {

// Stores through memory, which drops any excess precision.
inline double D(double v) {
    volatile double stored = v;
    return stored;
}

// Nearest whole number, exact halves to the even one.
inline double RoundHalfEven(double v) {
    const double below = std::floor(v);
    const double rest = D(v - below);
    if (rest < 0.5) return below;
    if (rest > 0.5) return below + 1;
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

// Fraction toward zero: -0.25 for -0.25.
inline double FracTowardZero(double v) {
    const double whole = v < 0 ? std::ceil(v) : std::floor(v);
    return D(v - whole);
}

struct Rgb {
    int r, g, b;
};

inline uint8_t Blend(uint8_t old, int line, double c) {
    const double kept = D(old * D(1 - c));
    const double added = D(line * c);
    return uint8_t(int64_t(RoundHalfEven(D(kept + added))) & 0xFF);
}

// Blends one pixel (column, row) of a face width x height; outside, nothing.
inline void Plot(PixelBuffer& pm, int width, int height, double column, double row, double c,
                 Rgb color) {
    if (column < 0 || row < 0 || column >= width || row >= height) return;
    Pixel& p = pm[int(RoundHalfEven(row))][int(RoundHalfEven(column))];
    p.R = Blend(p.R, color.r, c);
    p.G = Blend(p.G, color.g, c);
    p.B = Blend(p.B, color.b, c);
}

// The line from (ax1, ay1) to (ax2, ay2); only for lines that have a length
// and lie within the picture.
inline void Line(PixelBuffer& pm, int width, int height, double ax1, double ay1, double ax2,
                 double ay2, Rgb color) {
    // Internal x starts as the picture's Y.
    double x1 = ay1, y1 = ax1, x2 = ay2, y2 = ax2;
    double dx = D(x2 - x1), dy = D(y2 - y1);
    const bool swapped = std::fabs(dy) > std::fabs(dx);
    if (swapped) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        std::swap(dx, dy);
    }
    if (!(x2 > x1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double gradient = D(dy / dx);
    auto plot = [&](double x, double y, double c) {
        if (swapped) {
            Plot(pm, width, height, x, y, c, color);
        } else {
            Plot(pm, width, height, y, x, c, color);
        }
    };

    double xend = RoundHalfEven(x1);
    double yend = D(y1 + D(gradient * D(xend - x1)));
    double xgap = D(1 - FracTowardZero(D(x1 + 0.5)));
    const double xpxl1 = xend;
    double f = FracTowardZero(yend);
    plot(xpxl1, std::floor(yend), D(D(1 - f) * xgap));
    plot(xpxl1, std::floor(yend) + 1, D(f * xgap));
    double intery = D(yend + gradient);

    xend = RoundHalfEven(x2);
    yend = D(y2 + D(gradient * D(xend - x2)));
    xgap = FracTowardZero(D(x2 + 0.5));
    const double xpxl2 = xend;
    f = FracTowardZero(yend);
    plot(xpxl2, std::floor(yend), D(D(1 - f) * xgap));
    plot(xpxl2, std::floor(yend) + 1, D(f * xgap));

    for (int32_t x = int32_t(xpxl1) + 1; x <= int32_t(xpxl2) - 1; ++x) {
        f = FracTowardZero(intery);
        plot(x, std::floor(intery), D(1 - f));
        plot(x, std::floor(intery) + 1, f);
        intery = D(intery + gradient);
    }
}

struct NeedleShape {
    int hubX, hubY;
    int length;  // the parallel-sided part
    int width;   // W
    int rootRadius;
    int tipExtension;
};

// One needle and its shade at angle `hoek`: shade straight parts, shade tips,
// body straight parts, body tips.
inline void Needle(PixelBuffer& pm, int width, int height, const NeedleShape& n, int value,
                   double hoek) {
    const double zx = n.hubX, zy = n.hubY;
    const double ux = D(std::cos(hoek)), uy = D(std::sin(hoek));
    const double reach = n.length + n.tipExtension;
    const double tx = D(zx + D(reach * ux)), ty = D(zy + D(reach * uy));
    const int W = n.width;
    const int x = int(RoundHalfEven(D(double(W) * value / 100)));
    auto rootX = [&](int k, double spread) {
        return D(zx + D(n.rootRadius * D(std::cos(D(hoek + D(k / spread))))));
    };
    auto rootY = [&](int k, double spread) {
        return D(zy + D(n.rootRadius * D(std::sin(D(hoek + D(k / spread))))));
    };
    auto bent = [&](double root, double u) { return D(root + D(n.length * u)); };
    auto grey = [](int k) {
        const int g = (2 * std::abs(k) + 145) % 256;
        return Rgb{g, g, g};
    };
    auto red = [W](int k) {
        const int rest = ((W + 2 - std::abs(k)) % 256 + 256) % 256;
        return Rgb{(213 - std::abs(k) + 256) % 256, rest, rest};
    };

    for (int k = x - W; k <= x; ++k) {
        const double rx = rootX(k, 45), ry = rootY(k, 45);
        Line(pm, width, height, rx, ry, bent(rx, ux), bent(ry, uy), grey(k));
    }
    for (int k = x - W; k <= x; ++k) {
        const double rx = rootX(k, 45), ry = rootY(k, 45);
        Line(pm, width, height, bent(rx, ux), bent(ry, uy), tx, ty, grey(k));
    }
    for (int k = -W; k <= W; ++k) {
        const double sx = rootX(k, 100), sy = rootY(k, 100);
        Line(pm, width, height, sx, sy, bent(sx, ux), bent(sy, uy), red(k));
    }
    for (int k = -W; k <= W; ++k) {
        const double sx = rootX(k, 100), sy = rootY(k, 100);
        Line(pm, width, height, bent(sx, ux), bent(sy, uy), tx, ty, red(k));
    }
}

// Needle angles, in radians clockwise from +X, for format 0 or 1.
inline double ProcessorAngle(int value, int format) {
    const double sweep = D(2 + D(0.1 * format));
    return D(std::numbers::pi * D(1.5 + D(D(D(D(value - 50.0) / 50) * sweep) / 3)));
}
inline double MemoryAngle(int value, int format) {
    const double sweep = D(1.75 + D(0.35 * format));
    return D(std::numbers::pi * D(1.5 + D(D(D(D(value - 50.0) / 50) * sweep) / 3)));
}

}  // namespace dialvane::reference
