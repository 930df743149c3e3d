// Writing Windows icon files.

#include "ico.h"

#include <stdexcept>

#include "gauge/little_endian.h"

namespace facegen {
namespace {

using dialvane::Put16;
using dialvane::Put32;

constexpr uint32_t HeaderBytes = 6, EntryBytes = 16, InfoBytes = 40;

uint32_t MaskStride(int width) {
    return uint32_t((width + 31) / 32 * 4);
}

uint32_t ImageBytes(const dialvane::PixelBuffer& image) {
    const auto h = uint32_t(image.Height());
    return InfoBytes + uint32_t(image.Width()) * h * 4 + MaskStride(image.Width()) * h;
}

// The image as it is stored: its bitmap header, the colour rows and the mask
// rows, both bottom-up.
void PutImage(std::vector<uint8_t>& out, const dialvane::PixelBuffer& image) {
    const int w = image.Width(), h = image.Height();
    const uint32_t maskStride = MaskStride(w);
    Put32(out, InfoBytes);
    Put32(out, uint32_t(w));
    Put32(out, uint32_t(2 * h));  // colour rows and mask rows
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // BI_RGB
    Put32(out, ImageBytes(image) - InfoBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);

    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const dialvane::Pixel p = image[y][x];
            out.insert(out.end(), {p.B, p.G, p.R, p.A});
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (image[y][x].A == 0) row[std::size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<uint8_t> EncodeIco32(const std::vector<dialvane::PixelBuffer>& images) {
    if (images.empty() || images.size() > 0xFFFF) throw std::invalid_argument("icon count");
    for (const dialvane::PixelBuffer& image : images) {
        const int w = image.Width(), h = image.Height();
        if (w <= 0 || h <= 0 || w > 256 || h > 256) throw std::invalid_argument("icon size");
    }

    std::vector<uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon
    Put16(out, uint16_t(images.size()));
    uint32_t offset = HeaderBytes + EntryBytes * uint32_t(images.size());
    for (const dialvane::PixelBuffer& image : images) {
        out.push_back(uint8_t(image.Width() == 256 ? 0 : image.Width()));
        out.push_back(uint8_t(image.Height() == 256 ? 0 : image.Height()));
        out.push_back(0);  // no palette
        out.push_back(0);
        Put16(out, 1);   // planes
        Put16(out, 32);  // bits per pixel
        Put32(out, ImageBytes(image));
        Put32(out, offset);
        offset += ImageBytes(image);
    }
    for (const dialvane::PixelBuffer& image : images) PutImage(out, image);
    return out;
}

}  // namespace facegen
