// The GDI figures: colours, placement and sizes.

#include <gtest/gtest.h>

#include <algorithm>

#include "gauge/geometry.h"
#include "win32/gdi_figure.h"

namespace dialvane {
namespace {

struct Ink {
    int lit = 0;       // any non-black pixel
    int white = 0;     // 255, 255, 255
    int grey = 0;      // between black and white
    int coloured = 0;  // red, green and blue not all equal
    int right = -1;    // last column with ink
    int bottom = -1;   // last row with ink
};

Ink Measure(const PixelBuffer& cell) {
    Ink ink;
    for (int y = 0; y < cell.Height(); ++y) {
        for (int x = 0; x < cell.Width(); ++x) {
            const Pixel p = cell[y][x];
            if (p.R != p.G || p.G != p.B) ++ink.coloured;
            if (p.R == 0 && p.G == 0 && p.B == 0) continue;
            ++ink.lit;
            if (p.R == 255 && p.G == 255 && p.B == 255) {
                ++ink.white;
            } else {
                ++ink.grey;
            }
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

TEST(GdiFigure, WhiteTextWithGreyEdgesAndNoColourFringes) {
    for (const FormatGeometry& format : FormatGeometries) {
        SCOPED_TRACE(format.FontSize);
        PixelBuffer cell(TextCellWidth, TextCellHeight(format));
        GdiFigureFont().DrawFigure(cell, " 42%", FigurePixelSize(format.FontSize));
        const Ink ink = Measure(cell);
        EXPECT_GT(ink.white, 0);
        EXPECT_GT(ink.grey, 0) << "no antialiased edges";
        EXPECT_EQ(ink.coloured, 0) << "colour fringes: ClearType is on";
    }
}

TEST(GdiFigure, TextStartsAtTheCellsTopLeftAndLeavesTheRestBlack) {
    // A leading blank leaves the first columns black; a single narrow figure
    // leaves the right part of the cell black.
    PixelBuffer cell(TextCellWidth, TextCellHeight(FormatGeometries[0]));
    GdiFigureFont().DrawFigure(cell, "1", FigurePixelSize(FormatGeometries[0].FontSize));
    const Ink one = Measure(cell);
    ASSERT_GT(one.lit, 0);
    EXPECT_LT(one.right, 8);

    cell.Fill({});
    GdiFigureFont().DrawFigure(cell, " 1", FigurePixelSize(FormatGeometries[0].FontSize));
    for (int y = 0; y < cell.Height(); ++y) {
        EXPECT_EQ(cell[y][0], Pixel{}) << "row " << y;
    }
    EXPECT_GT(Measure(cell).right, one.right) << "the blank did not move the figure right";
}

TEST(GdiFigure, WidestFiguresFitTheirCells) {
    // Drawn into a larger cell, the ink of the widest figure of each format
    // must stay inside the format's own text cell.
    for (const FormatGeometry& format : FormatGeometries) {
        SCOPED_TRACE(format.FontSize);
        PixelBuffer big(TextCellWidth + 20, TextCellHeight(format) + 20);
        GdiFigureFont().DrawFigure(big, "100%", FigurePixelSize(format.FontSize));
        const Ink ink = Measure(big);
        ASSERT_GT(ink.lit, 0);
        EXPECT_LT(ink.right, TextCellWidth);
        EXPECT_LT(ink.bottom, TextCellHeight(format));
    }
}

TEST(GdiFigure, LargerPointSizeGivesLargerFigures) {
    PixelBuffer small(40, 30), large(40, 30);
    GdiFigureFont().DrawFigure(small, "88", 9);
    GdiFigureFont().DrawFigure(large, "88", 16);
    EXPECT_GT(Measure(large).lit, Measure(small).lit);
    EXPECT_GT(Measure(large).bottom, Measure(small).bottom);
}

}  // namespace
}  // namespace dialvane
