#include "gauge/snapping.h"

#include <cstdlib>

namespace dialvane {

namespace {

bool Near(int32_t a, int32_t b) {
    return std::abs(a - b) < SnapBuffer;
}

}  // namespace

TPoint SnapToWorkArea(const TRect& window, const TRect& workArea) {
    const int32_t w = window.Width();
    const int32_t h = window.Height();
    TPoint pos{window.Left, window.Top};
    if (Near(pos.X, workArea.Left)) pos.X = workArea.Left;
    if (Near(pos.Y, workArea.Top)) pos.Y = workArea.Top;
    if (Near(pos.X + w, workArea.Right)) pos.X = workArea.Right - w;
    if (Near(pos.Y + h, workArea.Bottom)) pos.Y = workArea.Bottom - h;
    return pos;
}

}  // namespace dialvane
