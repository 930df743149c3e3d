#pragma once
// The program's three rounding functions.

#include <cfloat>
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

// The value rounded to a double. An x87 unit keeps intermediates with 64-bit
// mantissas until they are stored; where the arithmetic is meant in doubles,
// every named value goes through this so both builds draw the same pixels.
inline double Dbl(double v) {
#if FLT_EVAL_METHOD != 0
    __asm__("" : "+m"(v));  // through memory, which holds a double
#endif
    return v;
}

inline double Floor(double v) {
    return std::floor(v);
}

// v minus v truncated toward zero: negative for negative v.
inline double Frac(double v) {
    return v - std::trunc(v);
}

}  // namespace dialvane
