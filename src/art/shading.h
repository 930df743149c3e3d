#pragma once
// Colour arithmetic and the light model shared by every part of the artwork.

#include <algorithm>
#include <cmath>

namespace dialvane {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb operator*(Rgb c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}
inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb Mix(Rgb a, Rgb b, double t) {
    return a * (1 - t) + b * t;
}

inline double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
inline double SmoothStep(double e0, double e1, double v) {
    const double t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Screen axes: x right, y down, z towards the viewer.
inline Vec3 Normalised(Vec3 v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / len, v.y / len, v.z / len};
}

// A surface tilted by `slope` (0 flat, towards 1 steep) in the screen
// direction (dx, dy), which must be a unit vector.
inline Vec3 TiltedNormal(double dx, double dy, double slope) {
    slope = std::clamp(slope, -0.97, 0.97);
    return {dx * slope, dy * slope, std::sqrt(1 - slope * slope)};
}

// Polished metal: the colour it reflects of a bright sky above a dark
// horizon, plus the highlight of a light at the upper left.
Rgb Chrome(Vec3 normal);

// Matte light-grey metal lit from the upper left.
Rgb Satin(Vec3 normal, Rgb base);

}  // namespace dialvane
