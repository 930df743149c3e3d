/*
 * Pairs 32-bit coordinates, compared and added member by member; sums and differences must fit in
 * 32 bits.
 */
#pragma once
#include <cstdint>

namespace dialvane {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    friend TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }
    friend TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }
};

}  // namespace dialvane
