// The see-through part of a picture and the window shape it gives.

#include "qt/shape_mask.h"

#include <algorithm>

namespace dialvane {

bool ShapeMask::Update(const PixelBuffer& picture) {
    const int w = picture.Width();
    const int h = picture.Height();
    std::vector<uint8_t>& next = scratch_;
    next.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const Pixel* row = picture[y];
        uint8_t* out = next.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            // The fourth byte carries no colour: only red, green and blue decide.
            out[x] = (row[x].R | row[x].G | row[x].B) != 0;
        }
    }
    if (w == width_ && h == height_ && next == opaque_) return false;
    width_ = w;
    height_ = h;
    opaque_.swap(next);
    return true;
}

std::vector<QRect> ShapeMask::Runs() const {
    std::vector<QRect> runs;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = opaque_.data() + std::size_t(y) * std::size_t(width_);
        int x = 0;
        while (x < width_) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width_ && row[x]) ++x;
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    return runs;
}

QRegion ShapeMask::Region() const {
    const std::vector<QRect> runs = Runs();
    QRegion region;
    // Row runs are already in the banded order setRects asks for.
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

std::vector<int> ShapeMask::Bands(int maxRuns) const {
    std::vector<int> starts{0};
    int runs = 0;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = opaque_.data() + std::size_t(y) * std::size_t(width_);
        int rowRuns = 0;
        for (int x = 0; x < width_; ++x) rowRuns += row[x] && (x == 0 || !row[x - 1]);
        if (runs > 0 && runs + rowRuns > maxRuns) {
            starts.push_back(y);
            runs = 0;
        }
        runs += rowRuns;
    }
    starts.push_back(height_);
    return starts;
}

bool ShapeMask::Empty() const {
    return std::none_of(opaque_.begin(), opaque_.end(), [](uint8_t v) { return v != 0; });
}

}  // namespace dialvane
