#pragma once
// The percentage figures drawn with GDI.

#include <string>

#include "platform/figure_font.h"

namespace dialvane {

// Writes the text at (0, 0) into the cell: white bold "Arial" on black,
// grayscale antialiasing (never ClearType), clipped to the cell.
class GdiFigureFont : public FigureFont {
  public:
    void DrawFigure(PixelBuffer& cell, const std::string& text, int pixelSize) override;
};

}  // namespace dialvane
