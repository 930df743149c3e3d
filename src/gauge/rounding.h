#pragma once
// The program's three rounding functions.

#include <cmath>
#include <cstdint>

namespace dialvane {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Relies on the default rounding mode, which the line routine re-establishes.
inline double RoundEven(double v) {
    return std::nearbyint(v);
}

inline int64_t Round(double v) {
    return int64_t(std::nearbyint(v));
}

inline double Floor(double v) {
    return std::floor(v);
}

// v minus v truncated toward zero: negative for negative v.
inline double Frac(double v) {
    return v - std::trunc(v);
}

}  // namespace dialvane
