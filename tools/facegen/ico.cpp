#include "ico.h"

#include <stdexcept>

#include "gauge/little_endian.h"

namespace facegen {

using dialvane::Put16;
using dialvane::Put32;

std::vector<uint8_t> EncodeIco32(const dialvane::TPixmap& image) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0 || w > 256 || h > 256) throw std::invalid_argument("icon size");
    const uint32_t maskStride = uint32_t((w + 31) / 32 * 4);
    const uint32_t colourBytes = uint32_t(w * h * 4);
    const uint32_t imageBytes = 40 + colourBytes + maskStride * uint32_t(h);

    std::vector<uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon
    Put16(out, 1);  // one image
    out.push_back(uint8_t(w == 256 ? 0 : w));
    out.push_back(uint8_t(h == 256 ? 0 : h));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, imageBytes);
    Put32(out, 6 + 16);

    Put32(out, 40);
    Put32(out, uint32_t(w));
    Put32(out, uint32_t(2 * h));  // colour rows and mask rows
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // BI_RGB
    Put32(out, colourBytes + maskStride * uint32_t(h));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);

    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const dialvane::TRGB32 p = image[y][x];
            out.insert(out.end(), {p.B, p.G, p.R, p.A});
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (image[y][x].A == 0) row[std::size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace facegen
