// Keeping the gauge within reach: pure arithmetic on the face and the work area.

#include "gauge/reach.h"

#include <algorithm>
#include <vector>

namespace dialvane {

namespace {

bool SeeThrough(const Pixel& p) {
    return p.R == 0 && p.G == 0 && p.B == 0;
}

// The nearest place from `at` for a span of `size` inside [from, to); the
// start of the range when the span is the longer.
int64_t Inside(int64_t at, int64_t size, int64_t from, int64_t to) {
    return std::max(from, std::min(at, to - size));
}

// `at` in 32 bits, with room for a span of `size` after it.
int32_t Saturated(int64_t at, int size) {
    return int32_t(std::clamp<int64_t>(at, INT32_MIN, int64_t(INT32_MAX) - size));
}

}  // namespace

bool ShowsGrabbablePart(const PixelBuffer& face, int64_t left, int64_t top, const Rect& area,
                        int grabSize) {
    // The part of the face inside the area, in face coordinates.
    const int64_t x0 = std::max<int64_t>(0, area.Left - left);
    const int64_t x1 = std::min<int64_t>(face.Width(), area.Right - left);
    const int64_t y0 = std::max<int64_t>(0, area.Top - top);
    const int64_t y1 = std::min<int64_t>(face.Height(), area.Bottom - top);
    if (x1 - x0 < grabSize || y1 - y0 < grabSize) return false;
    // The side of the largest square of dial pixels whose bottom-right corner
    // is each pixel, row by row; index 0 stands left of the part.
    const size_t n = size_t(x1 - x0) + 1;
    std::vector<int> above(n, 0), row(n, 0);
    for (int64_t y = y0; y < y1; ++y) {
        const Pixel* pixels = face[int(y)];
        for (size_t i = 1; i < n; ++i) {
            if (SeeThrough(pixels[x0 + int64_t(i) - 1])) {
                row[i] = 0;
                continue;
            }
            row[i] = 1 + std::min({above[i], row[i - 1], above[i - 1]});
            if (row[i] >= grabSize) return true;
        }
        std::swap(above, row);
    }
    return false;
}

Point KeepInReach(const PixelBuffer& face, int width, int height, int64_t left, int64_t top,
                  const Rect& area, int grabSize) {
    if (!ShowsGrabbablePart(face, left, top, area, grabSize)) {
        left = Inside(left, width, area.Left, area.Right);
        top = Inside(top, height, area.Top, area.Bottom);
    }
    // A place that shows part of a 32-bit area is itself a 32-bit place.
    return {Saturated(left, width), Saturated(top, height)};
}

Rect WindowRectWithin(int64_t left, int64_t top, int width, int height) {
    const int32_t l = int32_t(std::clamp(left, -FarOut, FarOut));
    const int32_t t = int32_t(std::clamp(top, -FarOut, FarOut));
    return {l, t, l + width, t + height};
}

}  // namespace dialvane
