#pragma once
// The percentage figures rasterised with Qt: white bold "Arial" on black,
// grayscale antialiasing only, sized for 96 dpi like the Windows build.

#include <QFont>
#include <QImage>
#include <map>
#include <string>

#include "platform/figure_font.h"

namespace dialvane {

class QtFigureFont : public FigureFont {
  public:
    void DrawFigure(TPixmap& cell, const std::string& text, int pointSize) override;

  private:
    struct SizedFont {
        QFont font;
        int ascent = 0;
    };
    const SizedFont& FontFor(int pointSize);

    // Kept between figures: a frame writes two, every few milliseconds.
    std::map<int, SizedFont> fonts_;
    QImage image_;
};

// Pixel height of a font of `pointSize` points at 96 dpi, rounded as
// Windows' MulDiv does (7 -> 9, 8 -> 11).
int FigurePixelSize(int pointSize);

}  // namespace dialvane
