#pragma once
// The arithmetic of dots per inch: a dpi as the display scale, and lengths
// laid out at 96 dpi as device pixels at another dpi.

#include <cstdint>

namespace dialvane {

// The dpi at which everything is drawn at its own size (scale 1).
inline constexpr unsigned BaseDpi = 96;

// The display scale of a dpi: 1 at 96, 1.25 at 120, 1.5 at 144, 2 at 192.
// A dpi of 0, as a failed query gives, counts as 96.
constexpr double ScaleOfDpi(unsigned dpi) {
    return dpi == 0 ? 1.0 : double(dpi) / BaseDpi;
}

// A length of `pixels` at 96 dpi in device pixels at `dpi`, rounded to the
// nearest pixel with halves away from zero, as MulDiv rounds.
constexpr int PixelsAtDpi(int pixels, unsigned dpi) {
    const int64_t scaled = int64_t(pixels < 0 ? -pixels : pixels) * dpi;
    const auto rounded = int((scaled + BaseDpi / 2) / BaseDpi);
    return pixels < 0 ? -rounded : rounded;
}

}  // namespace dialvane
