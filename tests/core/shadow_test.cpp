// The shadow halo: alpha values, ring geometry, the wide pen and the seven
// windows' places, sizes and visibility.

#include <gtest/gtest.h>

#include "fake/started_gauge.h"
#include "motion/alpha.h"
#include "motion/shade_picture.h"
#include "motion/wide_pen.h"

namespace dialvane {
namespace {

using testing::StartedGauge;

constexpr Pixel Black{0, 0, 0, 0};

TEST(ShadowAlpha, TableByStep) {
    // clang-format off
    const int table[5][8] = {
        {255, 70, 60, 50, 40, 30, 20, 10},
        {204, 56, 48, 40, 32, 24, 16,  8},
        {153, 42, 36, 30, 24, 18, 12,  6},
        {102, 28, 24, 20, 16, 12,  8,  4},
        { 51, 14, 12, 10,  8,  6,  4,  2},
    };
    // clang-format on
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(MainAlpha(s), table[s][0]) << s;
        for (int j = 0; j < 7; ++j) EXPECT_EQ(ShadowAlpha(j, s), table[s][j + 1]) << s << "," << j;
    }
}

TEST(ShadePicture, AngleIndicesPerShadow) {
    // clang-format off
    const ShadeArc small[3] = {{-915, 650}, {-897, 625}, {-880, 600}};
    const ShadeArc large[7] = {{-915, 650}, {-909, 642}, {-903, 633}, {-897, 625},
                               {-892, 617}, {-886, 608}, {-880, 600}};
    // clang-format on
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ShadeAngles(ProcessorDial, i, 3).first, small[i].first) << i;
        EXPECT_EQ(ShadeAngles(ProcessorDial, i, 3).last, small[i].last) << i;
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ShadeAngles(ProcessorDial, i, 7).first, large[i].first) << i;
        EXPECT_EQ(ShadeAngles(ProcessorDial, i, 7).last, large[i].last) << i;
    }
    // Windows not in use follow the same formulas (i / n beyond 1): 52.5 -> 52.
    EXPECT_EQ(ShadeAngles(ProcessorDial, 3, 3).first, 52 - 915);
}

TEST(ShadePicture, RingPointsAroundTheirCentres) {
    struct Case {
        Point center;
        double r, d;
        int32_t t;
        Point point;
    } cases[] = {
        {{57, 58}, 35, 0, 0, {22, 58}},        // index 0 points left
        {{57, 58}, 35, 0, 500, {57, 23}},      // up
        {{57, 58}, 35, 0, 1000, {92, 58}},     // right
        {{57, 58}, 35, 0, -500, {57, 93}},     // down
        {{71, 86}, 65, 0, 1500, {71, 151}},    // large, shadow 6 without skew ...
        {{71, 86}, 65, 1.2, 1500, {71, 152}},  // ... and 1.2 lower with it
        {{147, 53}, 38, 0.4, 400, {135, 17}},  // memory arc's start, shadow 2 large
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShadePoint(c.center, c.r, c.d, c.t), c.point) << c.t << " " << c.d;
    }
}

TEST(WidePen, CoversACapsuleOfRadiusSix) {
    PixelBuffer pm(40, 40);
    DrawWidePenSegment(pm, {20, 20}, {20, 20}, ShadeColour);
    int covered = 0, rows = 0;
    for (int y = 0; y < 40; ++y) {
        int inRow = 0;
        for (int x = 0; x < 40; ++x) {
            const double dx = x + 0.5 - 20, dy = y + 0.5 - 20;
            const bool inside = dx * dx + dy * dy <= 36;
            EXPECT_EQ(pm[y][x] == ShadeColour, inside) << x << "," << y;
            inRow += inside;
        }
        covered += inRow;
        rows += inRow > 0;
    }
    EXPECT_EQ(rows, 12);
    EXPECT_EQ(covered, 112);

    // A horizontal segment: a band of exactly 12 rows, round at both ends.
    PixelBuffer band(40, 40);
    DrawWidePenSegment(band, {10, 20}, {30, 20}, ShadeColour);
    for (int y = 0; y < 40; ++y) EXPECT_EQ(band[y][20] == ShadeColour, y >= 14 && y < 26) << y;
    EXPECT_EQ(band[20][4], ShadeColour);
    EXPECT_EQ(band[20][3], Black);
    EXPECT_EQ(band[14][5], Black);  // the corner is rounded off
    EXPECT_EQ(band[14][9], ShadeColour);

    // Clipped at the picture's edges.
    PixelBuffer edge(5, 5);
    DrawWidePenSegment(edge, {-3, -3}, {7, 7}, ShadeColour);
    EXPECT_EQ(edge[0][0], ShadeColour);
    EXPECT_EQ(edge[4][0], ShadeColour);
}

// The plain definition: every segment drawn, nothing skipped.
PixelBuffer EverySegment(const FormatGeometry& g, int w, int h, int i) {
    PixelBuffer pm(w + 12, h + 12);
    const ShadeArc arc = ShadeAngles(ProcessorDial, i, g.Shades);
    const double d = i * 0.2 * g.ShadeSkew;
    const double rc = 2 * i + g.dials[ProcessorDial].shadeWidth,
                 rm = 2 * i + g.dials[MemoryDial].shadeWidth;
    for (int32_t y = arc.first; y <= arc.last; ++y) {
        DrawWidePenSegment(pm, ShadePoint(g.dials[ProcessorDial].shadeCenter, rc, d, y),
                           ShadePoint(g.dials[ProcessorDial].shadeCenter, rc, d, y + 1),
                           ShadeColour);
    }
    for (int32_t y = 400; y <= 1400; ++y) {
        DrawWidePenSegment(pm, ShadePoint(g.dials[MemoryDial].shadeCenter, rm, d, y),
                           ShadePoint(g.dials[MemoryDial].shadeCenter, rm, d, y + 1), ShadeColour);
    }
    DrawWidePenSegment(pm, ShadePoint(g.dials[ProcessorDial].shadeCenter, rc, d, arc.first),
                       ShadePoint(g.dials[MemoryDial].shadeCenter, rm, d, 1401), ShadeColour);
    DrawWidePenSegment(pm, ShadePoint(g.dials[ProcessorDial].shadeCenter, rc, d, arc.last + 1),
                       ShadePoint(g.dials[MemoryDial].shadeCenter, rm, d, 400), ShadeColour);
    return pm;
}

TEST(ShadePicture, EqualsTheOutlineDrawnSegmentBySegment) {
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(::testing::Message() << "format " << f << " shadow " << i);
            const PixelBuffer pic =
                ShadePicture(FormatGeometries[f], FaceSize[f].X, FaceSize[f].Y, i);
            EXPECT_EQ(pic.Width(), FaceSize[f].X + 12);
            EXPECT_EQ(pic.Height(), FaceSize[f].Y + 12);
            EXPECT_TRUE(pic == EverySegment(FormatGeometries[f], FaceSize[f].X, FaceSize[f].Y, i));
        }
    }
}

TEST(ShadePicture, DarkBandOnUntouchedBlack) {
    struct Case {
        int format, shadow;
        Point band;     // on the ring
        Point outside;  // just beyond its outer edge
        Point hub;      // inside the ring
    } cases[] = {
        // Left end of the small processor ring: radius 35 around (57, 58).
        {0, 0, {16, 58}, {15, 58}, {57, 58}},
        // Shadow 2: radius 39.
        {0, 2, {12, 58}, {11, 58}, {57, 58}},
        // Large memory ring at its top: radius 38 around (147, 53).
        {1, 0, {147, 9}, {147, 8}, {147, 53}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.format << "/" << c.shadow);
        const PixelBuffer pic = ShadePicture(FormatGeometries[c.format], FaceSize[c.format].X,
                                             FaceSize[c.format].Y, c.shadow);
        EXPECT_TRUE(pic[c.band.Y][c.band.X] == ShadeColour);
        EXPECT_TRUE(pic[c.outside.Y][c.outside.X] == Black);
        EXPECT_TRUE(pic[c.hub.Y][c.hub.X] == Black);
        int band = 0;
        for (int y = 0; y < pic.Height(); ++y) {
            for (int x = 0; x < pic.Width(); ++x) {
                const Pixel px = pic[y][x];
                ASSERT_TRUE(px == Black || px == ShadeColour) << x << "," << y;
                band += px == ShadeColour;
            }
        }
        EXPECT_GT(band, 1000);
    }
    // The closing line across the bridge between the dials (small, shadow 0):
    // from (52, 91) below the processor ring to (124, 66) right of the memory ring.
    const PixelBuffer pic = ShadePicture(FormatGeometries[0], FaceSize[0].X, FaceSize[0].Y, 0);
    EXPECT_EQ(ShadePoint(FormatGeometries[0].dials[ProcessorDial].shadeCenter, 35, 0, -915),
              (Point{91, 67}));
    EXPECT_EQ(pic[67][91], ShadeColour);
    // The upper-right corner, away from both dials, stays black.
    EXPECT_EQ(pic[0][pic.Width() - 1], Black);
}

TEST(ShadePicture, AtScaleOneTheScaledPictureIsTodays) {
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(::testing::Message() << "format " << f << " shadow " << i);
            EXPECT_TRUE(ShadePicture(GeometryAt(f, 1.0), i) ==
                        ShadePicture(FormatGeometries[f], FaceSize[f].X, FaceSize[f].Y, i));
        }
    }
}

// At scale 2 the window is twice the size, the rings' centres are the scaled
// hubs' (2c + 1), their radii and the ring step twice as large, and the pen
// covers the pixels whose centres lie within 12 of a ring point.
TEST(ShadePicture, AtScaleTwoTheBandIsTwiceAsWideAroundTheScaledCentres) {
    struct Case {
        int format, shadow;
        Point band;     // on the ring
        Point outside;  // just beyond its outer edge
        Point hub;      // inside the ring
    } cases[] = {
        // Small processor ring, left end: radius 70 around (115, 117), the
        // ring point (45, 117), the band from column 33.
        {0, 0, {33, 117}, {32, 117}, {115, 117}},
        // Shadow 2: radius 70 + 2 x 4, the ring point (37, 117).
        {0, 2, {25, 117}, {24, 117}, {115, 117}},
        // Large memory ring at its top: radius 76 around (295, 107).
        {1, 0, {295, 19}, {295, 18}, {295, 107}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.format << "/" << c.shadow);
        const PixelBuffer pic = ShadePicture(GeometryAt(c.format, 2), c.shadow);
        EXPECT_EQ(pic.Width(), 2 * (FaceSize[c.format].X + 12));
        EXPECT_EQ(pic.Height(), 2 * (FaceSize[c.format].Y + 12));
        EXPECT_TRUE(pic[c.band.Y][c.band.X] == ShadeColour);
        EXPECT_TRUE(pic[c.outside.Y][c.outside.X] == Black);
        EXPECT_TRUE(pic[c.hub.Y][c.hub.X] == Black);
        // About four times the band of scale 1.
        const auto count = [](const PixelBuffer& p) {
            int n = 0;
            for (int y = 0; y < p.Height(); ++y)
                for (int x = 0; x < p.Width(); ++x) n += p[y][x] == ShadeColour;
            return n;
        };
        const Point face = FaceSize[c.format];
        const double today =
            count(ShadePicture(FormatGeometries[c.format], face.X, face.Y, c.shadow));
        EXPECT_NEAR(count(pic) / (4 * today), 1.0, 0.05);
    }
}

TEST(PlaceShadows, SevenWindowsAtTheGaugeLessFiveThoseInUseShown) {
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        StartedGauge g(std::to_string(format) + "\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
        const int shades = format == 0 ? 3 : 7;
        const Point main = g.Main().Pos;
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const auto& w = g.Shadow(i);
            EXPECT_EQ(w.Name, "SF" + std::to_string(i));
            EXPECT_EQ(w.Pos, (main - Point{5, 5}));
            EXPECT_EQ(w.Width, g.Main().Width);
            EXPECT_EQ(w.Height, g.Main().Height);
            EXPECT_EQ(w.Visible, i < shades);
            EXPECT_EQ(w.Alpha, 70 - 10 * i);
            EXPECT_EQ(w.Picture.Width(), g.Main().Width);
            EXPECT_TRUE(w.Picture == ShadePicture(FormatGeometries[format], FaceSize[format].X,
                                                  FaceSize[format].Y, i));
        }
    }
}

TEST(PlaceShadows, StartupAlphaAtStepFour) {
    StartedGauge g("1\r\n4\r\n0\r\n300\r\n300\r\nTRUE\r\n");
    EXPECT_EQ(g.Main().Alpha, 51);
    const int alphas[7] = {14, 12, 10, 8, 6, 4, 2};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(g.Shadow(i).Alpha, alphas[i]);
    }
}

TEST(PlaceShadows, OnTopAtStartReachesTheShadowsInUse) {
    for (int format : {0, 1}) {
        StartedGauge g(std::to_string(format) + "\r\n0\r\n1\r\n300\r\n300\r\nTRUE\r\n");
        EXPECT_TRUE(g.Main().Topmost);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(g.Shadow(i).Topmost, i < (format ? 7 : 3)) << i;
    }
}

}  // namespace
}  // namespace dialvane
