// The see-through mask of a picture.

#include "qt/shape_mask.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dialvane {
namespace {

constexpr Pixel Black{0, 0, 0, 0};
constexpr Pixel Dial{40, 80, 120, 0};

// '#' a solid pixel, '.' pure black.
PixelBuffer Picture(std::initializer_list<const char*> rows) {
    const int h = int(rows.size());
    const int w = int(std::strlen(*rows.begin()));
    PixelBuffer p(w, h);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < w; ++x) p[y][x] = row[x] == '#' ? Dial : Black;
        ++y;
    }
    return p;
}

TEST(ShapeMaskTest, RunsCoverExactlyTheNonBlackPixels) {
    const PixelBuffer picture = Picture({
        "..##..#",
        "#######",
        ".......",
        "#.#.#.#",
    });
    ShapeMask mask;
    ASSERT_TRUE(mask.Update(picture));
    const std::vector<QRect> expected = {
        QRect(2, 0, 2, 1), QRect(6, 0, 1, 1), QRect(0, 1, 7, 1), QRect(0, 3, 1, 1),
        QRect(2, 3, 1, 1), QRect(4, 3, 1, 1), QRect(6, 3, 1, 1),
    };
    EXPECT_EQ(mask.Runs(), expected);
    const QRegion region = mask.Region();
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            EXPECT_EQ(region.contains(QPoint(x, y)), !(picture[y][x] == Black)) << x << "," << y;
        }
    }
    EXPECT_FALSE(mask.Empty());
}

TEST(ShapeMaskTest, OnlyAChangeOfTheSolidSetCounts) {
    ShapeMask mask;
    PixelBuffer picture = Picture({"#..", ".#."});
    EXPECT_TRUE(mask.Update(picture));
    EXPECT_FALSE(mask.Update(picture));

    picture[0][0] = Pixel{255, 255, 255, 0};  // another colour, still solid
    EXPECT_FALSE(mask.Update(picture));
    picture[1][2] = Pixel{0, 0, 1, 0};  // a black pixel becomes solid
    EXPECT_TRUE(mask.Update(picture));
    picture[1][2] = Pixel{0, 0, 0, 255};  // black again: the fourth byte is no colour
    EXPECT_TRUE(mask.Update(picture));
    EXPECT_EQ(mask.Runs(), (std::vector<QRect>{QRect(0, 0, 1, 1), QRect(1, 1, 1, 1)}));

    // Same pixels in another size is another set.
    EXPECT_TRUE(mask.Update(Picture({"#...", ".#.."})));
}

TEST(ShapeMaskTest, BandsHoldAtMostTheGivenRunsAndCoverEveryRow) {
    // Runs per row: 2, 1, 0, 3, 1.
    const PixelBuffer picture = Picture({
        "#.#..",
        "####.",
        ".....",
        "#.#.#",
        "..###",
    });
    ShapeMask mask;
    mask.Update(picture);
    const struct {
        int maxRuns;
        std::vector<int> starts;
    } cases[] = {
        {100, {0, 5}},         // everything in one band
        {3, {0, 3, 4, 5}},     // 2+1+0 | 3 | 1
        {4, {0, 3, 5}},        // 2+1+0 | 3+1
        {1, {0, 1, 3, 4, 5}},  // a row of more runs than allowed is a band alone
    };
    for (const auto& c : cases) EXPECT_EQ(mask.Bands(c.maxRuns), c.starts) << c.maxRuns;
    EXPECT_EQ(ShapeMask().Bands(10), (std::vector<int>{0, 0})) << "no picture, no rows";
}

TEST(ShapeMaskTest, AllBlackIsEmpty) {
    ShapeMask mask;
    mask.Update(Picture({"...", "..."}));
    EXPECT_TRUE(mask.Empty());
    EXPECT_TRUE(mask.Runs().empty());
    EXPECT_TRUE(mask.Region().isEmpty());
}

}  // namespace
}  // namespace dialvane
