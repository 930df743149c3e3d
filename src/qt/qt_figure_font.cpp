// The percentage figures drawn with QPainter in bold "Arial".

#include "qt/qt_figure_font.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

namespace dialvane {

const QtFigureFont::SizedFont& QtFigureFont::FontFor(int pixelSize) {
    auto [it, added] = fonts_.try_emplace(pixelSize);
    if (added) {
        QFont& font = it->second.font;
        font.setFamily(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(std::max(1, pixelSize));
        // Colour fringes would survive the OR into the face as coloured edges.
        font.setStyleStrategy(QFont::NoSubpixelAntialias);
        it->second.ascent = QFontMetrics(font).ascent();
    }
    return it->second;
}

void QtFigureFont::DrawFigure(PixelBuffer& cell, const std::string& text, int pixelSize) {
    if (cell.Width() <= 0 || cell.Height() <= 0) return;

    if (image_.width() != cell.Width() || image_.height() != cell.Height()) {
        image_ = QImage(cell.Width(), cell.Height(), QImage::Format_RGB32);
    }
    QImage& image = image_;
    image.fill(Qt::black);

    const SizedFont& sized = FontFor(pixelSize);
    {
        QPainter painter(&image);
        painter.setFont(sized.font);
        painter.setPen(Qt::white);
        // Top of the text at y = 0, as a text written at (0, 0) with its top aligned.
        painter.drawText(0, sized.ascent, QString::fromStdString(text));
    }

    for (int y = 0; y < cell.Height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        Pixel* dst = cell[y];
        for (int x = 0; x < cell.Width(); ++x) {
            const uint32_t p = src[x];
            // The alpha byte of an RGB32 image is always 0xFF; the cell keeps 0
            // there so the OR leaves the face's fourth byte alone.
            dst[x] = Pixel{uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), 0};
        }
    }
}

}  // namespace dialvane
