#pragma once
// Pixels and pixel buffers of the gauge: 32-bit pixels in blue, green, red,
// alpha order, addressed [row][column] like the rows of a 32-bit bitmap.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dialvane {

struct Pixel {
    uint8_t B = 0;
    uint8_t G = 0;
    uint8_t R = 0;
    uint8_t A = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};
static_assert(sizeof(Pixel) == 4);

// $00BBGGRR: the lowest byte is red.
using PackedColor = uint32_t;

constexpr PackedColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return PackedColor(r) | (PackedColor(g) << 8) | (PackedColor(b) << 16);
}

// Rows are contiguous so that a whole frame moves with one copy per row and
// the platforms can hand the buffer to the system as one top-down image.
class PixelBuffer {
  public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height) { SetSize(width, height); }
    PixelBuffer(int width, int height, Pixel fill) : PixelBuffer(width, height) { Fill(fill); }

    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
        pixels_.assign(std::size_t(width) * std::size_t(height), Pixel{});
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

    Pixel* operator[](int row) { return pixels_.data() + std::size_t(row) * std::size_t(width_); }
    const Pixel* operator[](int row) const {
        return pixels_.data() + std::size_t(row) * std::size_t(width_);
    }
    Pixel* Data() { return pixels_.data(); }
    const Pixel* Data() const { return pixels_.data(); }

    void Fill(Pixel p) { pixels_.assign(pixels_.size(), p); }

    friend bool operator==(const PixelBuffer&, const PixelBuffer&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace dialvane
