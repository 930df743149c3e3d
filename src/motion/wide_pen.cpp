// The shadow's wide pen: round-ended 12-pixel strokes.

#include "motion/wide_pen.h"

#include <algorithm>

namespace dialvane {

void DrawWidePenSegment(PixelBuffer& picture, Point a, Point b, Pixel colour) {
    DrawWidePenSegment(picture, a, b, colour, PenRadius);
}

void DrawWidePenSegment(PixelBuffer& picture, Point a, Point b, Pixel colour, int radius) {
    // The box around the stroke, clipped to the picture, with x1 and y1 exclusive. For a point at
    // x = 10 and radius 6 it spans columns 4 to 15; outside the picture it is empty and nothing is
    // drawn.
    const int x0 = std::max(std::min(a.X, b.X) - radius, 0);
    const int x1 = std::min(std::max(a.X, b.X) + radius, picture.Width());
    const int y0 = std::max(std::min(a.Y, b.Y) - radius, 0);
    const int y1 = std::min(std::max(a.Y, b.Y) + radius, picture.Height());
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    const double r2 = double(radius) * radius;
    for (int y = y0; y < y1; ++y) {
        Pixel* row = picture[y];
        const double py = y + 0.5 - a.Y;
        for (int x = x0; x < x1; ++x) {
            const double px = x + 0.5 - a.X;
            // Position along the segment nearest the pixel's centre. When both ends coincide, 0
            // avoids dividing by zero; the clamp gives the round ends.
            double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - t * dx;
            const double ey = py - t * dy;
            if (ex * ex + ey * ey <= r2) row[x] = colour;
        }
    }
}

}  // namespace dialvane
