// dialvane-icons OUTDIR: writes the program icon at every size of the icon
// theme as OUTDIR/<size>x<size>/apps/dialvane.png, the layout of a hicolor
// theme folder. Qt writes the PNG files.

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "art/faces.h"

namespace {

constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};

// Pixel is blue, green, red, alpha in memory: ARGB32 on a little-endian
// machine, with straight alpha as the icon is drawn.
QImage ToImage(const dialvane::PixelBuffer& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int row = 0; row < picture.Height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < picture.Width(); ++col) {
            const dialvane::Pixel p = picture[row][col];
            line[col] = qRgba(p.R, p.G, p.B, p.A);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const int size : Sizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QStringLiteral("/dialvane.png"));
        if (!out.mkpath(folder) || !ToImage(dialvane::DrawIcon(size)).save(file, "PNG")) {
            std::fprintf(stderr, "dialvane-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
