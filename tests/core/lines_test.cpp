// Antialiased lines: the pixels they blend and the floating-point state.

#include "gauge/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "reference_drawing.h"

namespace dialvane {
namespace {

constexpr Pixel White{255, 255, 255, 0x5A};
constexpr PackedColor Black = 0;

struct LitPixel {
    int x, y;
    uint8_t r, g, b;
};

struct LineCase {
    const char* name;
    double x1, y1, x2, y2;
    PackedColor color = Black;
    std::vector<LitPixel> changed;  // every other pixel keeps the background
    Pixel background = White;
    int clipWidth = 8, clipHeight = 8;
};

// The buffer is larger than the clip so that clipping is the routine's own.
constexpr int BufferWidth = 12, BufferHeight = 10;

PixelBuffer Draw(const LineCase& c) {
    PixelBuffer pm(BufferWidth, BufferHeight);
    pm.Fill(c.background);
    DrawAntialisedLineOnPixmap(pm, c.x1, c.y1, c.x2, c.y2, c.color, c.clipWidth, c.clipHeight);
    return pm;
}

TEST(AntialisedLine, BlendsTheExpectedPixels) {
    const Pixel odd{3, 7, 5, 0x11};  // B, G, R: halves of 5, 7, 3 are 2.5, 3.5, 1.5
    const LineCase cases[] = {
        {"horizontal",
         2,
         5,
         6,
         5,
         Black,
         {{3, 5, 0, 0, 0},
          {4, 5, 0, 0, 0},
          {5, 5, 0, 0, 0},
          {2, 5, 128, 128, 128},
          {6, 5, 128, 128, 128}}},
        {"horizontal drawn right to left",
         6,
         5,
         2,
         5,
         Black,
         {{3, 5, 0, 0, 0},
          {4, 5, 0, 0, 0},
          {5, 5, 0, 0, 0},
          {2, 5, 128, 128, 128},
          {6, 5, 128, 128, 128}}},
        {"vertical",
         4,
         1,
         4,
         3,
         Black,
         {{4, 2, 0, 0, 0}, {4, 1, 128, 128, 128}, {4, 3, 128, 128, 128}}},
        {"exact diagonal",
         0,
         0,
         3,
         3,
         Black,
         {{1, 1, 0, 0, 0}, {2, 2, 0, 0, 0}, {0, 0, 128, 128, 128}, {3, 3, 128, 128, 128}}},
        // Equal extents step along the rows: the coverage is split across columns.
        {"diagonal off the grid steps along rows",
         0.25,
         0,
         3.25,
         3,
         Black,
         {{0, 0, 159, 159, 159},
          {1, 0, 223, 223, 223},
          {1, 1, 64, 64, 64},
          {2, 1, 191, 191, 191},
          {2, 2, 64, 64, 64},
          {3, 2, 191, 191, 191},
          {3, 3, 159, 159, 159},
          {4, 3, 223, 223, 223}}},
        {"shallow line spreads over two rows",
         1,
         1,
         5,
         2,
         Black,
         {{1, 1, 128, 128, 128},
          {2, 1, 64, 64, 64},
          {2, 2, 191, 191, 191},
          {3, 1, 128, 128, 128},
          {3, 2, 128, 128, 128},
          {4, 1, 191, 191, 191},
          {4, 2, 64, 64, 64},
          {5, 2, 128, 128, 128}}},
        {"lowest byte of the colour is red",
         1,
         2,
         5,
         2,
         0x001212D5,
         {{2, 2, 213, 18, 18},
          {3, 2, 213, 18, 18},
          {4, 2, 213, 18, 18},
          {1, 2, 234, 136, 136},
          {5, 2, 234, 136, 136}}},
        {"channel halves go to the even neighbour",
         2,
         5,
         4,
         5,
         Black,
         {{3, 5, 0, 0, 0}, {2, 5, 2, 4, 2}, {4, 5, 2, 4, 2}},
         odd},
        {"last column drawn",
         5,
         1,
         5,
         3,
         Black,
         {{5, 2, 0, 0, 0}, {5, 1, 128, 128, 128}, {5, 3, 128, 128, 128}},
         White,
         6,
         4},
        {"column at the clip width skipped", 6, 1, 6, 3, Black, {}, White, 6, 4},
        {"last row drawn",
         1,
         3,
         3,
         3,
         Black,
         {{2, 3, 0, 0, 0}, {1, 3, 128, 128, 128}, {3, 3, 128, 128, 128}},
         White,
         6,
         4},
        {"row at the clip height skipped", 1, 4, 3, 4, Black, {}, White, 6, 4},
        {"line leaving the picture is cut at its edge",
         3,
         2,
         9,
         2,
         Black,
         {{3, 2, 128, 128, 128}, {4, 2, 0, 0, 0}, {5, 2, 0, 0, 0}},
         White,
         6,
         4},
        {"line starting left of the picture",
         -0.75,
         2,
         3,
         2,
         Black,
         {{0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {2, 2, 0, 0, 0}, {3, 2, 128, 128, 128}}},
        // Row -1 would take coverage 1.25 and row 0 coverage -0.25: row 0 is
        // held at coverage 0 instead of wrapping to 63.
        {"line just above the picture leaves row 0 alone", 1, -0.25, 5, -0.25, Black, {}},
        // End points at exact halves: Round takes them to the even column,
        // and the gaps then cover the first end fully and the second not at all.
        {"first end at a half goes to the even column",
         2.5,
         5,
         6,
         5,
         Black,
         {{2, 5, 0, 0, 0},
          {3, 5, 0, 0, 0},
          {4, 5, 0, 0, 0},
          {5, 5, 0, 0, 0},
          {6, 5, 128, 128, 128}}},
        {"second end at a half goes to the even column",
         2,
         5,
         6.5,
         5,
         Black,
         {{2, 5, 128, 128, 128}, {3, 5, 0, 0, 0}, {4, 5, 0, 0, 0}, {5, 5, 0, 0, 0}}},
        {"vertical ends at halves", 4, 1.5, 4, 4.5, Black, {{4, 2, 0, 0, 0}, {4, 3, 0, 0, 0}}},
        // Rows 0..4 by columns: the first end (0.5 -> 0) sits at y 0.75, the
        // second (4.5 -> 4) gets no coverage; 63.75 and 191.25 round to 64, 191.
        {"sloped line with both ends at halves",
         0.5,
         1,
         4.5,
         3,
         Black,
         {{0, 0, 191, 191, 191},
          {0, 1, 64, 64, 64},
          {1, 1, 64, 64, 64},
          {1, 2, 191, 191, 191},
          {2, 1, 191, 191, 191},
          {2, 2, 64, 64, 64},
          {3, 2, 64, 64, 64},
          {3, 3, 191, 191, 191}}},
        // Coincident ends: two half blends of the one pixel.
        {"single point", 3, 3, 3, 3, Black, {{3, 3, 64, 64, 64}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBuffer pm = Draw(c);
        for (int y = 0; y < BufferHeight; ++y) {
            for (int x = 0; x < BufferWidth; ++x) {
                const Pixel got = pm[y][x];
                Pixel want = c.background;
                auto hit = std::find_if(c.changed.begin(), c.changed.end(),
                                        [&](const LitPixel& p) { return p.x == x && p.y == y; });
                if (hit != c.changed.end()) want = Pixel{hit->b, hit->g, hit->r, c.background.A};
                EXPECT_EQ(got, want)
                    << "pixel (" << x << ", " << y << "): R" << int(got.R) << " G" << int(got.G)
                    << " B" << int(got.B) << " A" << int(got.A) << ", want R" << int(want.R) << " G"
                    << int(want.G) << " B" << int(want.B) << " A" << int(want.A);
            }
        }
    }
}

// Sloped lines inside the picture against the plain derivation, over a grey
// that makes every blend round: on an x87 unit, extended intermediates once
// moved some channels by one.
TEST(AntialisedLine, SlopedLinesMatchThePlainDerivation) {
    const double lines[][4] = {
        {2.2, 0.4, 3.9, 8.8}, {1.3, 2.7, 9.6, 4.1}, {0.5, 1, 4.5, 3},
        {7.5, 1.5, 0.5, 6.5}, {0.1, 0.1, 6.6, 6.6}, {9.7, 8.2, 1.1, 0.3},
    };
    const PackedColor colors[] = {0x000000AA, 0x001212D5, 0x00919191, 0x00336699};
    for (const auto& l : lines) {
        for (const PackedColor color : colors) {
            for (const uint8_t grey : {uint8_t(100), uint8_t(201)}) {
                SCOPED_TRACE(::testing::Message()
                             << l[0] << "," << l[1] << " - " << l[2] << "," << l[3] << " colour "
                             << std::hex << color << " on " << std::dec << int(grey));
                PixelBuffer got(BufferWidth, BufferHeight), want(BufferWidth, BufferHeight);
                got.Fill(Pixel{grey, grey, grey, 3});
                want.Fill(Pixel{grey, grey, grey, 3});
                DrawAntialisedLineOnPixmap(got, l[0], l[1], l[2], l[3], color, BufferWidth,
                                           BufferHeight);
                reference::Line(
                    want, BufferWidth, BufferHeight, l[0], l[1], l[2], l[3],
                    {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)});
                for (int y = 0; y < BufferHeight; ++y) {
                    for (int x = 0; x < BufferWidth; ++x) {
                        EXPECT_EQ(got[y][x], want[y][x])
                            << "pixel (" << x << ", " << y << "): R" << int(got[y][x].R)
                            << ", want R" << int(want[y][x].R);
                    }
                }
            }
        }
    }
}

TEST(AntialisedLine, EndPointOrderDoesNotMatter) {
    const double lines[][4] = {
        {1.3, 2.7, 9.6, 4.1}, {2.2, 0.4, 3.9, 8.8}, {7.5, 1.5, 0.5, 6.5}, {0.1, 0.1, 6.6, 6.6},
        {4.5, 2.5, 4.5, 9.5}, {-3, 4.2, 15, 5.9},   {5.4, -2, 6.1, 12},   {2, 8.25, 10.75, 0.5},
    };
    for (const auto& l : lines) {
        PixelBuffer forward(BufferWidth, BufferHeight), backward(BufferWidth, BufferHeight);
        forward.Fill(White);
        backward.Fill(White);
        DrawAntialisedLineOnPixmap(forward, l[0], l[1], l[2], l[3], 0x00336699, 10, 9);
        DrawAntialisedLineOnPixmap(backward, l[2], l[3], l[0], l[1], 0x00336699, 10, 9);
        EXPECT_EQ(forward, backward) << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
        EXPECT_NE(forward, PixelBuffer(BufferWidth, BufferHeight)) << "line drew nothing";
    }
}

// Wherever a line runs, even through negative coordinates, each channel ends
// between its old value and the line's: overlapping fans never wrap.
TEST(AntialisedLine, ChannelsStayBetweenBackgroundAndLineColour) {
    const Pixel bg{90, 220, 40, 7};
    const PackedColor color = RGBColor(200, 30, 100);
    const double lines[][4] = {
        {-0.3, -0.4, 6.2, 3.1}, {-2.6, 5.2, 9.1, -0.7}, {0.4, -0.9, 0.6, 9.5},
        {-0.2, 0.3, -0.45, 8},  {3, -0.25, 9, 0.75},    {-5.5, -5.5, 4.25, 4.75},
    };
    for (const auto& l : lines) {
        PixelBuffer pm(BufferWidth, BufferHeight);
        pm.Fill(bg);
        for (int i = 0; i < 3; ++i) {
            DrawAntialisedLineOnPixmap(pm, l[0] + i * 0.1, l[1], l[2], l[3] + i * 0.1, color, 10,
                                       9);
        }
        bool touched = false;
        for (int y = 0; y < BufferHeight; ++y) {
            for (int x = 0; x < BufferWidth; ++x) {
                const Pixel p = pm[y][x];
                touched |= !(p == bg);
                EXPECT_TRUE(p.R >= 40 && p.R <= 200 && p.G >= 30 && p.G <= 220 && p.B >= 90 &&
                            p.B <= 100 && p.A == 7)
                    << "pixel (" << x << ", " << y << ") R" << int(p.R) << " G" << int(p.G) << " B"
                    << int(p.B) << " A" << int(p.A);
            }
        }
        EXPECT_TRUE(touched);
    }
}

TEST(AntialisedLine, PutsTheFloatingPointStateToItsDefault) {
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
#ifdef __GLIBC__
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
#endif
    // With rounding upward the half of 5 would become 3 instead of 2.
    LineCase c{"", 2, 5, 4, 5, Black, {}, Pixel{5, 5, 5, 0}};
    const PixelBuffer pm = Draw(c);
    const int round = std::fegetround();
#ifdef __GLIBC__
    const int traps = fegetexcept();
#else
    const int traps = 0;
#endif
    std::fesetenv(FE_DFL_ENV);
    EXPECT_EQ(round, FE_TONEAREST);
    EXPECT_EQ(traps, 0);
    EXPECT_EQ(pm[5][2], (Pixel{2, 2, 2, 0}));
    EXPECT_EQ(pm[5][3], (Pixel{0, 0, 0, 0}));
}

#if defined(__x86_64__)
// Flush-to-zero lives only in the SSE control register: it is reset too.
TEST(AntialisedLine, ResetsTheVectorControlRegisterToo) {
    LineCase c{"", 2, 5, 4, 5, Black, {}};
    Draw(c);  // a first line in the default state
    _mm_setcsr(_mm_getcsr() | 0x8000);
    Draw(c);
    const unsigned csr = _mm_getcsr();
    std::fesetenv(FE_DFL_ENV);
    EXPECT_EQ(csr & 0x8000u, 0u);
}
#endif

}  // namespace
}  // namespace dialvane
