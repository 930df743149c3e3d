#pragma once
// What the core asks of the platform to draw the percentage figures.

#include <string>

#include "types/pixmap.h"

namespace dialvane {

// Rasterises the percentage figures: white bold "Arial" at `pointSize` points
// written at (0, 0) on the black cell, grey antialiased edges, clipped to it.
class FigureFont {
  public:
    virtual ~FigureFont() = default;
    virtual void DrawFigure(TPixmap& cell, const std::string& text, int pointSize) = 0;
};

}  // namespace dialvane
