// The program icon at each size of the icon theme: a whole dial drawn for
// that size, with sharp edges, not a smaller picture scaled up.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "art/faces.h"

namespace dialvane {
namespace {

// The icon theme's sizes and the icon file's (16, 20, 24, 32, 48).
constexpr int Sizes[] = {16, 20, 24, 32, 48, 64, 128, 256};

// Drawn once for all tests: the large sizes take a while.
const PixelBuffer& Icon(int size) {
    static const std::map<int, PixelBuffer> icons = [] {
        std::map<int, PixelBuffer> drawn;
        for (const int s : Sizes) drawn.emplace(s, DrawIcon(s));
        return drawn;
    }();
    return icons.at(size);
}

TEST(IconTest, EachSizeIsARoundDialFillingItsSquare) {
    for (const int size : Sizes) {
        SCOPED_TRACE(size);
        const PixelBuffer& icon = Icon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        for (const auto& [row, col] : {std::pair{0, 0}, {0, size - 1}, {size - 1, 0}}) {
            EXPECT_EQ(icon[row][col].A, 0) << "corner " << row << "," << col;
        }
        EXPECT_EQ(icon[size / 2][size / 2].A, 255);
        // The covered area is the disc's, within a pixel's width around it.
        double covered = 0;
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) covered += icon[row][col].A / 255.0;
        }
        const double r = size / 2.0 - 0.5;
        EXPECT_NEAR(covered, std::numbers::pi * r * r, 2 * std::numbers::pi * r * 0.5);
    }
}

TEST(IconTest, TheRimEdgeIsSharpAtEverySize) {
    // Across the middle row the dial goes from clear to opaque within two
    // pixels; a picture scaled up from a smaller one would blur it over many.
    for (const int size : Sizes) {
        SCOPED_TRACE(size);
        const PixelBuffer& icon = Icon(size);
        const int row = size / 2;
        int firstTouched = -1, firstOpaque = -1;
        for (int col = 0; col < size && firstOpaque < 0; ++col) {
            if (firstTouched < 0 && icon[row][col].A > 0) firstTouched = col;
            if (icon[row][col].A == 255) firstOpaque = col;
        }
        ASSERT_GE(firstTouched, 0);
        EXPECT_LE(firstOpaque - firstTouched, 2);
    }
}

TEST(IconTest, TheRedNeedleShowsAtEverySize) {
    // The needle points at 70 %, up and to the right of the centre.
    for (const int size : Sizes) {
        SCOPED_TRACE(size);
        const PixelBuffer& icon = Icon(size);
        const double a = (150 + 7 * 24) * std::numbers::pi / 180;
        const double c = (size - 1) / 2.0, along = size * 0.2;
        const auto p = icon[int(std::lround(c + along * std::sin(a)))]
                           [int(std::lround(c + along * std::cos(a)))];
        EXPECT_GT(p.R, 150);
        EXPECT_LT(p.G, 90);
        EXPECT_LT(p.B, 90);
    }
}

}  // namespace
}  // namespace dialvane
