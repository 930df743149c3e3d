// One frame of every dial: faces, needles, shades and figures.

#include "gauge/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "gauge/geometry.h"
#include "gauge/lines.h"
#include "types/rounding.h"

namespace dialvane {

namespace {

constexpr double Pi = std::numbers::pi;

// Only two formats exist; every other index draws as the large one, as the
// face and the geometry do.
int32_t FormatIndex(int32_t format) {
    return format == 0 ? 0 : 1;
}

uint8_t Low8(int64_t v) {
    return uint8_t(v & 0xFF);
}

// Floor division, so the average is rounded down also below zero.
int32_t FloorDiv16(int64_t sum) {
    return int32_t(sum >= 0 ? sum / 16 : -((-sum + 15) / 16));
}

// Pushes `value` as the newest history entry and returns the 16-frame average.
int32_t Push(std::array<uint8_t, 16>& slide, int32_t value) {
    std::move(slide.begin() + 1, slide.end(), slide.begin());
    slide[15] = Low8(value);
    int64_t sum = value;
    for (int i = 0; i < 15; ++i) sum += slide[i];
    return FloorDiv16(sum);
}

// The last guard: a reading outside the dial would wrap in the 8-bit history
// and throw the smoothed needle far off for 16 frames.
int32_t HeldToDial(int64_t reading) {
    return int32_t(std::clamp<int64_t>(reading, 0, 100));
}

bool SamePixels(const PixelBuffer& a, const PixelBuffer& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Data(), b.Data(),
                       std::size_t(a.Width()) * std::size_t(a.Height()) * sizeof(Pixel)) == 0;
}

}  // namespace

std::string Figure(DialId dial, int32_t value) {
    const std::string digits = std::to_string(value);
    const std::size_t length = (value < 10 ? 1 : 0) + digits.size() + 1;  // lead zero, "%"
    const std::size_t width = std::size_t(Dials[dial].figureWidth);
    std::string figure(width > length ? width - length : 0, ' ');
    if (value < 10) figure.append("0");
    return figure.append(digits).append("%");
}

double NeedleAngle(DialId dial, int32_t value, int32_t format) {
    const double sweep = Dials[dial].sweep[std::size_t(FormatIndex(format))];
    return Pi * (1.5 + (value - 50.0) / 50 * sweep / 3);
}

int32_t ShadeOffset(int32_t width, int32_t value) {
    return int32_t(Round(double(int64_t(width) * value) / 100));
}

Renderer::Renderer(Gauge& gauge, FigureFont& font, std::function<void(const PixelBuffer&)> show)
    : gauge_(gauge), font_(font), show_(std::move(show)) {}

void Renderer::DrawNeedle(PixelBuffer& pixmap, const DialGeometry& n, int32_t value, double angle) {
    const int w = gauge_.Face().Width();
    const int h = gauge_.Face().Height();
    const double zx = n.hub.X, zy = n.hub.Y;
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double mrad = n.needleLength;
    const double tx = zx + (mrad + n.tipExtension) * ux;
    const double ty = zy + (mrad + n.tipExtension) * uy;
    const int32_t W = n.needleWidth;
    const int32_t x = ShadeOffset(W, value);

    auto grey = [](int32_t k) {
        const uint8_t g = Low8(2 * int64_t(std::abs(k)) + 145);
        return RGBColor(g, g, g);
    };
    auto red = [W](int32_t k) {
        const uint8_t rest = Low8(int64_t(W) + 2 - std::abs(k));
        return RGBColor(Low8(213 - int64_t(std::abs(k))), rest, rest);
    };
    // Root of the k-th line on the root circle, `spread` lines per radian.
    auto root = [&](int32_t k, double spread) {
        return std::pair{zx + n.rootRadius * std::cos(angle + k / spread),
                         zy + n.rootRadius * std::sin(angle + k / spread)};
    };

    // Shade first, body over it; straight parts, then the tips.
    for (int32_t k = x - W; k <= x; ++k) {
        auto [rx, ry] = root(k, 45);
        DrawAntialisedLineOnPixmap(pixmap, rx, ry, rx + mrad * ux, ry + mrad * uy, grey(k), w, h);
    }
    for (int32_t k = x - W; k <= x; ++k) {
        auto [rx, ry] = root(k, 45);
        DrawAntialisedLineOnPixmap(pixmap, rx + mrad * ux, ry + mrad * uy, tx, ty, grey(k), w, h);
    }
    for (int32_t k = -W; k <= W; ++k) {
        auto [sx, sy] = root(k, 100);
        DrawAntialisedLineOnPixmap(pixmap, sx, sy, sx + mrad * ux, sy + mrad * uy, red(k), w, h);
    }
    for (int32_t k = -W; k <= W; ++k) {
        auto [sx, sy] = root(k, 100);
        DrawAntialisedLineOnPixmap(pixmap, sx + mrad * ux, sy + mrad * uy, tx, ty, red(k), w, h);
    }
}

// ORs the text cell into the frame with its top-left corner at `at`,
// clipped to the frame.
void Renderer::CombineFigure(Point at) {
    for (int r = 0; r < CBitmap.Height(); ++r) {
        const int y = at.Y + r;
        if (y < 0 || y >= Bitmap.Height()) continue;
        const Pixel* src = CBitmap[r];
        Pixel* dst = Bitmap[y];
        for (int c = 0; c < CBitmap.Width(); ++c) {
            const int x = at.X + c;
            if (x < 0 || x >= Bitmap.Width()) continue;
            dst[x].B |= src[c].B;
            dst[x].G |= src[c].G;
            dst[x].R |= src[c].R;
            dst[x].A |= src[c].A;
        }
    }
}

void Renderer::Settle(const Readings& readings) {
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        shown_[dial] = HeldToDial(readings[dial]);
        histories_[dial].fill(Low8(shown_[dial]));
    }
}

void Renderer::DrawFrame(Readings readings) {
    // The history records every frame, smoothed or not, so switching
    // smoothing on continues from the recent values.
    PerDial<int32_t> values;
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        values[dial] = HeldToDial(readings[dial]);
        const int32_t average = Push(histories_[dial], values[dial]);
        if (gauge_.settings.SmoothPointing) values[dial] = average;
        shown_[dial] = values[dial];
    }

    const ScaledGeometry scaled = gauge_.GeometryAtScale();
    const FormatGeometry& geo = scaled.img;
    const int32_t format = FormatIndex(gauge_.settings.Format);
    const PixelBuffer& face = gauge_.Face();
    // Sized only when the format changes: the transfer below overwrites
    // every pixel and the cell is cleared before each figure.
    if (Bitmap.Width() != face.Width() || Bitmap.Height() != face.Height()) {
        Bitmap.SetSize(face.Width(), face.Height());
    }
    if (CBitmap.Width() != scaled.textCellWidth || CBitmap.Height() != scaled.textCellHeight) {
        CBitmap.SetSize(scaled.textCellWidth, scaled.textCellHeight);
    }

    // Every frame starts from the clean face; same size, so no reallocation.
    PixelBuffer& pixmap = gauge_.CleanFrame();

    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        const int32_t value = values[dial];
        DrawNeedle(pixmap, geo.dials[dial], value, NeedleAngle(DialId(dial), value, format));
    }

    const int copyWidth = std::min(face.Width(), pixmap.Width());
    for (int y = 0; y < face.Height() && y < pixmap.Height(); ++y) {
        std::copy_n(pixmap[y], copyWidth, Bitmap[y]);
    }

    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        CBitmap.Fill(Pixel{});
        font_.DrawFigure(CBitmap, Figure(DialId(dial), values[dial]), scaled.figurePixels);
        CombineFigure(geo.dials[dial].text);
    }

    // At rest most readings move the average by less than one: the frame is
    // the one on the screen, and handing it over again would only repaint
    // and upload the same pixels.
    if (shownValid_ && SamePixels(Bitmap, shownFrame_)) return;
    shownValid_ = false;  // until `show` returns: a failed frame leaves the image unknown
    shownFrame_ = Bitmap;
    const uint64_t frame = ++framesHanded_;
    show_(Bitmap);
    // A frame nested in `show` is the last one handed over and kept its own record.
    if (framesHanded_ == frame) shownValid_ = true;
}

}  // namespace dialvane
