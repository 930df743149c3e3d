// Colour arithmetic and the light model of the artwork.

#include "art/shading.h"

#include <array>

namespace dialvane {
namespace {

struct Stop {
    double at;
    Rgb colour;
};

// From the sky straight above (-1) through the horizon to the ground (+1).
constexpr std::array<Stop, 7> Environment = {{
    {-1.00, {253, 254, 255}},
    {-0.45, {226, 231, 238}},
    {-0.08, {160, 167, 178}},
    {0.02, {66, 68, 75}},
    {0.22, {104, 102, 102}},
    {0.60, {160, 158, 156}},
    {1.00, {212, 210, 208}},
}};

// The stops must stay in ascending order, as the first one at or above t ends the search. For t =
// 0.41, halfway from 0.22 to 0.60, the result is (132, 130, 129).
Rgb Lookup(double t) {
    if (t <= Environment.front().at) return Environment.front().colour;
    for (std::size_t i = 1; i < Environment.size(); ++i) {
        if (t <= Environment[i].at) {
            const Stop& a = Environment[i - 1];
            const Stop& b = Environment[i];
            return Mix(a.colour, b.colour, (t - a.at) / (b.at - a.at));
        }
    }
    return Environment.back().colour;
}

const Vec3 Light = Normalised({-0.55, -0.8, 0.9});

}  // namespace

Rgb Chrome(Vec3 n) {
    // Reflect the view ray (0, 0, -1) about the normal.
    const Vec3 r{2 * n.z * n.x, 2 * n.z * n.y, 2 * n.z * n.z - 1};
    // A surface facing the viewer gives 0, within the steep drop from light to dark between -0.08
    // and 0.02.
    const Rgb env = Lookup(std::clamp(0.9 * r.y + 0.3 * r.x, -1.0, 1.0));
    // The exponent is even, so without the max a reflection pointing away from the light would
    // shine too.
    const double specular =
        std::pow(std::max(0.0, r.x * Light.x + r.y * Light.y + r.z * Light.z), 40);
    return env + Rgb{255, 255, 255} * (0.55 * specular);
}

Rgb Satin(Vec3 n, Rgb base) {
    const double diffuse = std::max(0.0, n.x * Light.x + n.y * Light.y + n.z * Light.z);
    // Halfway between the light and the view direction (0, 0, 1).
    const Vec3 h = Normalised({Light.x, Light.y, Light.z + 1});
    const double specular = std::pow(std::max(0.0, n.x * h.x + n.y * h.y + n.z * h.z), 24);
    // May exceed 255 on a bright base; channels are clamped only when pixels are written.
    return base * (0.55 + 0.45 * diffuse) + Rgb{255, 255, 255} * (0.35 * specular);
}

}  // namespace dialvane
