// Edge snapping of the gauge window's moves to the work area.

#include "gauge/snapping.h"

#include <cstdlib>

namespace dialvane {

namespace {

// In 64 bits: a window far out is just far from every edge.
bool Near(int64_t a, int64_t b, int buffer) {
    return std::abs(a - b) < buffer;
}

}  // namespace

Point SnapToWorkArea(const Rect& window, const Rect& workArea, int snapBuffer) {
    const int64_t w = int64_t(window.Right) - window.Left;
    const int64_t h = int64_t(window.Bottom) - window.Top;
    Point pos{window.Left, window.Top};
    if (Near(pos.X, workArea.Left, snapBuffer)) pos.X = workArea.Left;
    if (Near(pos.Y, workArea.Top, snapBuffer)) pos.Y = workArea.Top;
    if (Near(pos.X + w, workArea.Right, snapBuffer)) pos.X = int32_t(workArea.Right - w);
    if (Near(pos.Y + h, workArea.Bottom, snapBuffer)) pos.Y = int32_t(workArea.Bottom - h);
    return pos;
}

}  // namespace dialvane
