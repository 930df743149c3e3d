// The figures' font: size, colour, antialiasing, clipping.

#include <gtest/gtest.h>

#include <string>

#include "gauge/geometry.h"
#include "qt/qt_figure_font.h"

namespace dialvane {
namespace {

// The lit pixels of a cell, as counts and a bounding box. The starting values lie outside any
// cell, so the first lit pixel sets all four edges, and a cell with no ink keeps right and bottom
// at -1.
struct Ink {
    int bright = 0, grey = 0;  // bright: 200 and up
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Judges by the red byte alone, which stands for the colour because figures are grey: red 0 is
// background, 1 to 199 counts as edge, 200 and up as bright.
Ink InkOf(const PixelBuffer& cell) {
    Ink ink;
    for (int y = 0; y < cell.Height(); ++y) {
        for (int x = 0; x < cell.Width(); ++x) {
            const Pixel p = cell[y][x];
            if (p.R == 0) continue;
            (p.R >= 200 ? ink.bright : ink.grey)++;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

PixelBuffer Cell(int fontSize) {
    return PixelBuffer(TextCellWidth, fontSize + 4);
}

TEST(FigureFontTest, FiguresAreWhiteOnBlackWithGreyEdgesOnly) {
    QtFigureFont font;
    for (const FormatGeometry& format : FormatGeometries) {
        for (const std::string text : {"100%", " 42%", " 07%", "  00%", " 100%"}) {
            SCOPED_TRACE(text + " at " + std::to_string(format.FontSize) + " pt");
            // A fresh cell per text, so ink from the last one can't pass for this one's.
            PixelBuffer cell = Cell(format.FontSize);
            // Whatever the cell held before, the figure is written on black.
            cell.Fill(Pixel{10, 20, 30, 40});
            font.DrawFigure(cell, text, FigurePixelSize(format.FontSize));
            for (int y = 0; y < cell.Height(); ++y) {
                for (int x = 0; x < cell.Width(); ++x) {
                    const Pixel p = cell[y][x];
                    ASSERT_TRUE(p.R == p.G && p.G == p.B) << "colour fringe at " << x << "," << y;
                    // The fill put 40 here, so a zero shows that the fourth byte is overwritten
                    // too.
                    ASSERT_EQ(p.A, 0) << x << "," << y;
                }
            }
            const Ink ink = InkOf(cell);
            EXPECT_GT(ink.bright, 5);
            EXPECT_GT(ink.grey, 0) << "no antialiased edge";
            // Written from the top of the cell: digits start within the first rows.
            EXPECT_LE(ink.top, 3);
            // Both edges are inclusive, hence the + 1; rows 1 to 7 make 7. One row less than the
            // point size is allowed.
            EXPECT_GE(ink.bottom - ink.top + 1, format.FontSize - 1) << "glyphs too small";
        }
    }
}

TEST(FigureFontTest, BlanksMoveTheFigureRightAndNothingIsDrawnForBlanks) {
    QtFigureFont font;
    PixelBuffer plain = Cell(7), shifted = Cell(7), blank = Cell(7);
    font.DrawFigure(plain, "42%", 9);
    font.DrawFigure(shifted, "  42%", 9);
    font.DrawFigure(blank, "   ", 9);
    // No pixel was lit, so right still has its starting value.
    EXPECT_EQ(InkOf(blank).right, -1);
    EXPECT_LE(InkOf(plain).left, 1);
    EXPECT_GT(InkOf(shifted).left, InkOf(plain).left + 3);
}

TEST(FigureFontTest, LargerPointSizeGivesTallerGlyphs) {
    QtFigureFont font;
    // Both cells are 24 rows high, so only the pixel size can make the difference.
    PixelBuffer small = Cell(20), large = Cell(20);
    font.DrawFigure(small, "88", 9);
    font.DrawFigure(large, "88", 19);
    const Ink a = InkOf(small), b = InkOf(large);
    // Whole-number arithmetic: a small span of 6 asks for more than 9.
    EXPECT_GT(b.bottom - b.top, (a.bottom - a.top) * 3 / 2);
}

TEST(FigureFontTest, TextLongerThanTheCellIsClipped) {
    QtFigureFont font;
    PixelBuffer cell = Cell(8);
    font.DrawFigure(cell, "888888888888%", 11);
    EXPECT_EQ(cell.Width(), TextCellWidth);
    // Ink in the last column shows that the text is cut at the edge, not shrunk or dropped.
    EXPECT_EQ(InkOf(cell).right, TextCellWidth - 1);
}

}  // namespace
}  // namespace dialvane
