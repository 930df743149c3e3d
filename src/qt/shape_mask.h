#pragma once
// The see-through part of a picture: every pure-black pixel. The window shape
// is the set of the other pixels, kept as one flag per pixel so that a frame
// that leaves the set unchanged costs no new shape.

#include <QRect>
#include <QRegion>
#include <cstdint>
#include <vector>

#include "types/pixmap.h"

namespace dialvane {

class ShapeMask {
  public:
    // Recomputes the set from `picture`; true when it differs from the last one.
    bool Update(const PixelBuffer& picture);
    // The set as row runs, sorted by row then column, never overlapping.
    std::vector<QRect> Runs() const;
    QRegion Region() const;
    // Splits the rows into bands of at most `maxRuns` runs each (a row with
    // more is a band of its own): the first row of each band, then the height.
    std::vector<int> Bands(int maxRuns) const;
    bool Empty() const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> opaque_;   // 1 where the pixel is not pure black
    std::vector<uint8_t> scratch_;  // the next frame's flags, reused between frames
};

}  // namespace dialvane
