#pragma once
// Supersampled rasterising of a scene given as a colour function of a point.

#include <cstdint>
#include <functional>
#include <vector>

#include "art/shading.h"
#include "types/pixmap.h"

namespace dialvane {

// What a scene shows at one point: nothing (background) or a colour.
struct Sample {
    bool hit = false;
    Rgb colour;
    void Paint(Rgb c) {
        hit = true;
        colour = c;
    }
    // Lays a translucent colour over what is already painted.
    void Blend(Rgb c, double alpha) { colour = Mix(colour, c, Clamp01(alpha)); }
};

using Scene = std::function<Sample(double x, double y)>;

// One pixel: the mean colour of the samples that hit and the share that hit.
struct Coverage {
    Rgb colour;
    double covered = 0;
};

// Samples per pixel along each axis at 100 %.
inline constexpr int FullGrid = 8;

// Pixel centres lie on whole numbers: pixel (c, r) spans c +- 0.5, r +- 0.5;
// `grid` x `grid` samples a pixel.
std::vector<Coverage> Rasterise(int width, int height, const Scene& scene, int grid = FullGrid);

// The grid for a picture drawn at a scale of `units` / `steps`: about as many
// samples over the area a pixel covers at 100 %, so that a face costs about
// the same at any scale (3 at least: edges keep ten levels of grey). Whole
// numbers, so that every build picks the same grid.
int GridAt(int32_t units, int32_t steps);

// Background pixels become pure black, the see-through colour; everything
// the scene touches, however faintly, stays at least (1, 1, 1).
PixelBuffer ToKeyedPixmap(int width, int height, const std::vector<Coverage>& pixels);

}  // namespace dialvane
