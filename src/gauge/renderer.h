#pragma once
// The gauge renderer: one frame of both dials, needles and figures.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "gauge/gauge.h"
#include "platform/figure_font.h"
#include "types/pixmap.h"

namespace dialvane {

// "100%", " 42%", " 07%": always four characters from 0 to 100.
std::string ProcessorFigure(int32_t value);
// " 100%", "  42%", "  07%": always five characters from 0 to 100.
std::string MemoryFigure(int32_t value);

// Angle in radians of a needle at `value` percent (clockwise on the screen
// from +X; 50 points straight up), for the format index `format`.
double CPUNeedleAngle(int32_t value, int32_t format);
double MEMNeedleAngle(int32_t value, int32_t format);

// How far the shade's fan reaches clockwise of the needle: W x value / 100,
// halves to the even neighbour.
int32_t ShadeOffset(int32_t width, int32_t value);

class Renderer {
  public:
    // `show` hands the finished frame to the dial image, which keeps its own
    // copy, and then lets pending window messages run: a nested frame may
    // reuse the frame buffer.
    Renderer(Gauge& gauge, FigureFont& font, std::function<void(const PixelBuffer&)> show);

    // Last 16 values passed in, oldest first, low 8 bits each.
    std::array<uint8_t, 16> processorHistory{}, memoryHistory{};
    // What the last frame showed.
    int32_t processorSlot = 0, memorySlot = 0;

    // Smoothing as the settings have it now.
    bool SmoothPointing() const { return gauge_.settings.SmoothPointing; }

    // Paints one frame from the gauge's face into its working buffer and shows it. Both
    // readings are held to 0 to 100 before they enter the histories. A frame
    // equal in every pixel to the one the dial image holds is not handed to
    // it again: the dial image already shows it.
    void DrawFrame(int32_t processorLoad, int32_t memoryLoad);

  private:
    struct Needle {
        Point hub;
        int32_t length;  // parallel-sided part
        int32_t width;   // W
        double rootRadius;
        double tipExtension;
    };
    void DrawNeedle(PixelBuffer& pixmap, const Needle& n, int32_t value, double angle);
    void CombineFigure(Point at);

    Gauge& gauge_;
    FigureFont& font_;
    std::function<void(const PixelBuffer&)> show_;
    // Reused between frames so a frame allocates nothing once warm.
    PixelBuffer Bitmap;
    PixelBuffer CBitmap;
    // The last frame handed to `show`, while it is known to have arrived.
    PixelBuffer shown_;
    bool shownValid_ = false;
    uint64_t framesHanded_ = 0;  // tells a nested frame from the outer one
};

}  // namespace dialvane
