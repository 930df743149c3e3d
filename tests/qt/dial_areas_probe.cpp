// The dials' rectangles in the main window as the core places them, for the
// screen reader test, which finds them on the screen through AT-SPI:
//   dial_areas_probe FORMAT SCALE
// prints, per dial in the order readers get them, "LEFT TOP RIGHT BOTTOM"
// (right and bottom exclusive), FORMAT 0 small or 1 large.

#include <cstdio>
#include <cstdlib>

#include "gauge/readers_feed.h"
#include "gauge/scaled_geometry.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: dial_areas_probe FORMAT SCALE\n", stderr);
        return 2;
    }
    const int32_t format = std::atoi(argv[1]);
    const int32_t units = dialvane::ScaleUnits(std::atof(argv[2]));
    for (std::size_t dial = 0; dial < dialvane::DialCount; ++dial) {
        const dialvane::Rect area = dialvane::DialArea(dialvane::DialId(dial), format, units);
        std::printf("%d %d %d %d\n", area.Left, area.Top, area.Right, area.Bottom);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
