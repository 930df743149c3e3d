// Supersampled rasterising of a scene.

#include "art/raster.h"

#include <algorithm>
#include <cmath>

namespace dialvane {
namespace {

// Clamping comes before rounding, so the result fits a byte. The floor then lifts faint values:
// 0.3 rounds to 0, and a floor of 1 makes it 1.
uint8_t Channel(double v, uint8_t floor) {
    const long n = std::lround(std::clamp(v, 0.0, 255.0));
    return uint8_t(std::max<long>(n, floor));
}

}  // namespace

int GridAt(int32_t units, int32_t steps) {
    // For a positive `steps` this also turns away zero and negative units before they reach the
    // division.
    if (units <= steps) return FullGrid;
    // round(FullGrid * steps / units), halves up
    const int64_t grid = (2 * int64_t(FullGrid) * steps + units) / (2 * int64_t(units));
    // Units 3 over steps 2 give 35 / 6 = 5; units 4 over steps 1 give 2, which the lower bound
    // lifts to 3.
    return int(std::clamp<int64_t>(grid, 3, FullGrid));
}

std::vector<Coverage> Rasterise(int width, int height, const Scene& scene, int grid) {
    std::vector<Coverage> out(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            Rgb sum;
            int hits = 0;
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    // Samples sit at the middle of their sub-cells, evenly about the pixel centre:
                    // a grid of 8 runs from -0.4375 to +0.4375.
                    const double x = col - 0.5 + (sx + 0.5) / grid;
                    const double y = row - 0.5 + (sy + 0.5) / grid;
                    const Sample s = scene(x, y);
                    if (!s.hit) continue;
                    ++hits;
                    sum = sum + s.colour;
                }
            }
            Coverage& px = out[std::size_t(row) * std::size_t(width) + std::size_t(col)];
            px.covered = double(hits) / (grid * grid);
            // Divided by the hits alone, so background samples don't darken the colour;
            // ToKeyedPixmap applies the coverage once, later.
            if (hits) px.colour = sum * (1.0 / hits);
        }
    }
    return out;
}

PixelBuffer ToKeyedPixmap(int width, int height, const std::vector<Coverage>& pixels) {
    PixelBuffer picture(width, height);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const Coverage& px = pixels[std::size_t(row) * std::size_t(width) + std::size_t(col)];
            if (px.covered == 0) continue;  // stays (0, 0, 0)
            const Rgb c = px.colour * px.covered;
            picture[row][col] = {Channel(c.b, 1), Channel(c.g, 1), Channel(c.r, 1), 0};
        }
    }
    return picture;
}

}  // namespace dialvane
