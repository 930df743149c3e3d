#pragma once
// Windows icon files.

#include <cstdint>
#include <vector>

#include "types/pixmap.h"

namespace facegen {

// One image, 32 bits per pixel (blue, green, red, alpha), bottom-up, with
// the 1-bit AND mask set where alpha is 0 for systems that ignore alpha.
std::vector<uint8_t> EncodeIco32(const dialvane::TPixmap& image);

}  // namespace facegen
