#pragma once
// One round instrument of the artwork: chrome rim, white face, scale, warm
// band, hub with a chip, readout window and knob.

#include "art/raster.h"
#include "gauge/dials.h"

namespace dialvane {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;  // continuous coordinates
    bool Empty() const { return right <= left; }
    bool Contains(double x, double y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// A dial's lengths are in face pixels at scale 1; its centre and readout box
// are in the pixels drawn, `scale` times as many.
struct Dial {
    double cx = 0, cy = 0;  // centre, on a pixel centre
    double scale = 1;
    double outer = 0;     // outer radius of the rim
    double rim = 0;       // rim width
    double zeroDeg = 0;   // needle angle at 0 %, clockwise from +X
    double stepDeg = 0;   // needle angle per 10 %
    double warmFrom = 0;  // where the warm band starts, 0..1 of the scale
    double tickIn = 0, tickOut = 0;
    double tickHalf = 0, zeroHalf = 0;  // half widths of the ticks and the 0 % mark
    double bandIn = 0, bandOut = 0;
    int tickEvery = 1;  // 2: only the ticks of 0, 20, ... 100 %
    double hub = 0;
    Chip chip = Chip::None;
    double knobDeg = 0, knobAt = 0, knobSize = 0;  // knobSize 0: no knob
    Box readout;                                   // the dark part; its frame lies outside
    double frame = 1;

    double Face() const { return outer - rim; }
    // A drawn point relative to the centre, in scale-1 pixels.
    double LocalX(double x) const { return (x - cx) / scale; }
    double LocalY(double y) const { return (y - cy) / scale; }
};

// Paints the dial over `s` where the drawn point (x, y) lies on it; returns
// whether it does.
bool PaintDial(const Dial& d, double x, double y, Sample& s);

}  // namespace dialvane
