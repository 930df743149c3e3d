#pragma once
// Supersampled rasterising of a scene given as a colour function of a point.

#include <cstdint>
#include <functional>
#include <vector>

#include "art/shading.h"
#include "types/pixmap.h"

namespace dialvane::art {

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

// Pixel centres lie on whole numbers: pixel (c, r) spans c +- 0.5, r +- 0.5.
std::vector<Coverage> Rasterise(int width, int height, const Scene& scene);

// Background pixels become pure black, the see-through colour; everything
// the scene touches, however faintly, stays at least (1, 1, 1).
TPixmap ToKeyedPixmap(int width, int height, const std::vector<Coverage>& pixels);

}  // namespace dialvane::art
