#pragma once
// What the core asks of the platform to draw the percentage figures.

#include <string>

#include "types/pixmap.h"

namespace dialvane {

// Rasterises the percentage figures: white bold "Arial" of `pixelSize`
// pixels' height (the font's em, as a negative height asks of Windows)
// written at (0, 0) on the black cell, grey antialiased edges, clipped to it.
// The size is in device pixels: it does not grow again with the display's dpi.
class FigureFont {
  public:
    virtual ~FigureFont() = default;
    virtual void DrawFigure(PixelBuffer& cell, const std::string& text, int pixelSize) = 0;
};

}  // namespace dialvane
