#pragma once
// The percentage figures rasterised with Qt: white bold "Arial" on black,
// grayscale antialiasing only, sized in pixels like the Windows build.

#include <QFont>
#include <QImage>
#include <map>
#include <string>

#include "platform/figure_font.h"

namespace dialvane {

class QtFigureFont : public FigureFont {
  public:
    void DrawFigure(PixelBuffer& cell, const std::string& text, int pixelSize) override;

  private:
    struct SizedFont {
        QFont font;
        int ascent = 0;
    };
    const SizedFont& FontFor(int pixelSize);

    // Kept between figures: a frame writes two, every few milliseconds.
    std::map<int, SizedFont> fonts_;
    QImage image_;
};

}  // namespace dialvane
