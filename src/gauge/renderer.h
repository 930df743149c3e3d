#pragma once
// The gauge renderer: one frame of every dial, needles and figures.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "gauge/gauge.h"
#include "platform/figure_font.h"
#include "types/pixmap.h"

namespace dialvane {

// The figure of `dial` at `value` (0 to 100), always the dial's figure
// width: " 07%", " 42%", "100%" on the processor dial, one blank more before
// each on the memory dial.
std::string Figure(DialId dial, int32_t value);

// Angle in radians of the needle of `dial` at `value` percent (clockwise on
// the screen from +X; 50 points straight up), for the format index `format`.
double NeedleAngle(DialId dial, int32_t value, int32_t format);

// How far the shade's fan reaches clockwise of the needle: W x value / 100,
// halves to the even neighbour.
int32_t ShadeOffset(int32_t width, int32_t value);

class Renderer {
  public:
    // `show` hands the finished frame to the dial image, which keeps its own
    // copy, and then lets pending window messages run: a nested frame may
    // reuse the frame buffer.
    Renderer(Gauge& gauge, FigureFont& font, std::function<void(const PixelBuffer&)> show);

    // Last 16 values passed in for a dial, oldest first, low 8 bits each.
    using History = std::array<uint8_t, 16>;
    const History& HistoryOf(DialId dial) const { return histories_[dial]; }
    // What the last frame showed on `dial`.
    int32_t Shown(DialId dial) const { return shown_[dial]; }
    const PerDial<int32_t>& Shown() const { return shown_; }
    // The needles at rest on `readings` (held to 0 to 100), as after a long
    // steady run: a full history of them, shown as they are. Draws nothing.
    void Settle(const Readings& readings);

    // Smoothing as the settings have it now.
    bool SmoothPointing() const { return gauge_.settings.SmoothPointing; }

    // Paints one frame from the gauge's face into its working buffer and
    // shows it. Every reading is held to 0 to 100 before it enters its
    // history. A frame equal in every pixel to the one the dial image holds
    // is not handed to it again: the dial image already shows it. The
    // readings are a copy: a tick nested in the show may read anew.
    void DrawFrame(Readings readings);

  private:
    void DrawNeedle(PixelBuffer& pixmap, const DialGeometry& dial, int32_t value, double angle);
    void CombineFigure(Point at);

    Gauge& gauge_;
    FigureFont& font_;
    std::function<void(const PixelBuffer&)> show_;
    // Reused between frames so a frame allocates nothing once warm.
    PixelBuffer Bitmap;
    PixelBuffer CBitmap;
    PerDial<History> histories_{};
    PerDial<int32_t> shown_{};
    // The last frame handed to `show`, while it is known to have arrived.
    PixelBuffer shownFrame_;
    bool shownValid_ = false;
    uint64_t framesHanded_ = 0;  // tells a nested frame from the outer one
};

}  // namespace dialvane
