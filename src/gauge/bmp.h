#pragma once
// Uncompressed Windows bitmap files, as the dial faces are carried.

#include <cstdint>
#include <vector>

#include "types/pixmap.h"

namespace dialvane {

// Decodes a 24-bit (or 32-bit) uncompressed BMP file, bottom-up or top-down,
// into 32-bit pixels with alpha 0. Throws std::runtime_error when the data
// is not such a file or is cut short.
PixelBuffer DecodeBmp(const std::vector<uint8_t>& file);

// Encodes 24 bits per pixel, bottom-up, rows padded to 4 bytes, 40-byte
// information header, one plane, no colour table, 2867 pixels per metre.
std::vector<uint8_t> EncodeBmp24(const PixelBuffer& picture);

}  // namespace dialvane
