#pragma once
// Windows icon files.

#include <cstdint>
#include <vector>

#include "types/pixmap.h"

namespace facegen {

// One icon file holding each image, in the order given: 32 bits per pixel
// (blue, green, red, alpha), bottom-up, with the 1-bit AND mask set where
// alpha is 0 for systems that ignore alpha.
std::vector<uint8_t> EncodeIco32(const std::vector<dialvane::PixelBuffer>& images);

}  // namespace facegen
