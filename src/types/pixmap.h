#pragma once
// Pixels and pixel buffers of the gauge: 32-bit pixels in blue, green, red,
// alpha order, addressed [row][column] like the rows of a 32-bit bitmap.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dialvane {

struct TRGB32 {
    uint8_t B = 0;
    uint8_t G = 0;
    uint8_t R = 0;
    uint8_t A = 0;
    friend bool operator==(const TRGB32&, const TRGB32&) = default;
};
static_assert(sizeof(TRGB32) == 4);

// $00BBGGRR: the lowest byte is red.
using TColor = uint32_t;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// Rows are contiguous so that a whole frame moves with one copy per row and
// the platforms can hand the buffer to the system as one top-down image.
class TPixmap {
  public:
    TPixmap() = default;
    TPixmap(int width, int height) { SetSize(width, height); }

    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
        pixels_.assign(std::size_t(width) * std::size_t(height), TRGB32{});
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

    TRGB32* operator[](int row) { return pixels_.data() + std::size_t(row) * std::size_t(width_); }
    const TRGB32* operator[](int row) const {
        return pixels_.data() + std::size_t(row) * std::size_t(width_);
    }
    TRGB32* Data() { return pixels_.data(); }
    const TRGB32* Data() const { return pixels_.data(); }

    void Fill(TRGB32 p) { pixels_.assign(pixels_.size(), p); }

    friend bool operator==(const TPixmap&, const TPixmap&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TRGB32> pixels_;
};

}  // namespace dialvane
