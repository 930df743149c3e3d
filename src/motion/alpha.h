#pragma once
// Window alpha values by transparency step s (0 to 4): the main window's
// A(s) and shadow window j's S(j, s), computed in floating point and rounded
// halves to even. They come out as 255 - 51 s and (7 - j) x (10 - 2 s).

#include <cstdint>

#include "types/rounding.h"

namespace dialvane {

inline uint8_t MainAlpha(int step) {
    return uint8_t(Round(255.0 * (100.0 - 20.0 * step) / 100.0));
}

inline uint8_t ShadowAlpha(int shadow, int step) {
    return uint8_t(Round((70.0 - 10.0 * shadow) / 100.0 * (100.0 - 20.0 * step)));
}

}  // namespace dialvane
