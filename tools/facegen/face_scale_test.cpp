// The dial faces at display scales: the size and hubs of the scaled
// geometry, dark readout windows under the scaled text cells, the scale's
// ticks on the renderer's needle angles, and the see-through background
// growing with the area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "art/faces.h"
#include "art/raster.h"
#include "gauge/renderer.h"
#include "gauge/scaled_geometry.h"

namespace dialvane {
namespace {

constexpr double Scales[] = {1.0, 1.25, 128.0 / 96, 1.5, 2.0};

// Drawn once for all tests: a face at scale 2 takes a while.
const PixelBuffer& Face(int format, double scale) {
    static std::map<std::pair<int, double>, PixelBuffer> faces;
    auto it = faces.find({format, scale});
    if (it == faces.end())
        it = faces.emplace(std::pair{format, scale}, DrawFace(format, scale)).first;
    return it->second;
}

bool SeeThrough(const Pixel& p) {
    return p.R == 0 && p.G == 0 && p.B == 0;
}

// About 64 samples over the area of a 100 % pixel, never fewer than 3 x 3.
TEST(FaceScaleTest, TheSampleGridShrinksWithTheScale) {
    const std::pair<int32_t, int> cases[] = {
        {480, 8}, {400, 8}, {600, 6}, {640, 6}, {720, 5}, {840, 5}, {960, 4}, {1200, 3}, {3840, 3},
    };
    for (auto [units, grid] : cases) EXPECT_EQ(GridAt(units, 480), grid) << units;
}

TEST(FaceScaleTest, EachScaleHasTheSizeOfItsGeometry) {
    for (int format : {0, 1}) {
        for (double s : Scales) {
            SCOPED_TRACE(::testing::Message() << "format " << format << " scale " << s);
            const ScaledGeometry g = GeometryAt(format, s);
            EXPECT_EQ(Face(format, s).Width(), g.face.X);
            EXPECT_EQ(Face(format, s).Height(), g.face.Y);
        }
    }
}

// The figures are OR-ed into the cells: they show only over a dark window,
// and a pure-black pixel there would be a hole in the gauge.
TEST(FaceScaleTest, TheScaledTextCellsLieOnDarkReadoutWindows) {
    for (int format : {0, 1}) {
        for (double s : Scales) {
            SCOPED_TRACE(::testing::Message() << "format " << format << " scale " << s);
            const ScaledGeometry g = GeometryAt(format, s);
            const PixelBuffer& face = Face(format, s);
            for (const auto cell :
                 {g.img.dials[ProcessorDial].text, g.img.dials[MemoryDial].text}) {
                for (int y = cell.Y; y < cell.Y + g.textCellHeight; ++y) {
                    for (int x = cell.X; x < cell.X + g.textCellWidth; ++x) {
                        const Pixel p = face[y][x];
                        ASSERT_FALSE(SeeThrough(p)) << x << ", " << y;
                        // At scale 2 the processor rim's dark outer edge
                        // reaches one corner pixel of the small memory cell.
                        ASSERT_LT(std::max({p.R, p.G, p.B}), 100) << x << ", " << y;
                    }
                }
            }
        }
    }
}

// Middle of each scale's ticks from the hub, in scale-1 pixels, and the
// processor dial's outer radius: it stands in front of the memory dial.
constexpr double TickMiddle[2][2] = {{28.25, 22.5}, {39, 27.5}};  // [format][processor, memory]
constexpr double ProcessorOuter[2] = {40, 55};

TEST(FaceScaleTest, TheTicksLieOnTheNeedleAnglesAboutTheScaledHubs) {
    for (int format : {0, 1}) {
        for (double s : Scales) {
            if (s < 1.25) continue;  // a 1.7-pixel tick need not cover one pixel whole
            SCOPED_TRACE(::testing::Message() << "format " << format << " scale " << s);
            const ScaledGeometry g = GeometryAt(format, s);
            const PixelBuffer& face = Face(format, s);
            for (int dial : {0, 1}) {
                const auto hub =
                    dial == 0 ? g.img.dials[ProcessorDial].hub : g.img.dials[MemoryDial].hub;
                for (int value = 0; value <= 100; value += 10) {
                    SCOPED_TRACE(::testing::Message() << "dial " << dial << " at " << value);
                    const double a = dial == 0 ? NeedleAngle(ProcessorDial, value, format)
                                               : NeedleAngle(MemoryDial, value, format);
                    const double r = TickMiddle[format][dial] * s;
                    const int x = int(std::lround(hub.X + r * std::cos(a)));
                    const int y = int(std::lround(hub.Y + r * std::sin(a)));
                    const auto cpu = g.img.dials[ProcessorDial].hub;
                    if (dial == 1 &&
                        std::hypot(x - cpu.X, y - cpu.Y) <= (ProcessorOuter[format] + 1) * s) {
                        continue;  // hidden behind the processor dial
                    }
                    const Pixel p = face[y][x];
                    EXPECT_GT(p.R, value == 0 ? 100 : 170);
                    EXPECT_LT(p.G, 90);
                    EXPECT_LT(p.B, 90);
                }
            }
        }
    }
}

TEST(FaceScaleTest, TheSeeThroughBackgroundGrowsWithTheArea) {
    for (int format : {0, 1}) {
        const auto count = [](const PixelBuffer& f) {
            int n = 0;
            for (int y = 0; y < f.Height(); ++y)
                for (int x = 0; x < f.Width(); ++x) n += SeeThrough(f[y][x]);
            return n;
        };
        const double today = count(Face(format, 1.0));
        for (double s : Scales) {
            SCOPED_TRACE(::testing::Message() << "format " << format << " scale " << s);
            const PixelBuffer& face = Face(format, s);
            EXPECT_NEAR(count(face) / (today * s * s), 1.0, 0.03);
            EXPECT_TRUE(SeeThrough(face[0][0]));
            EXPECT_TRUE(SeeThrough(face[face.Height() - 1][face.Width() - 1]));
        }
    }
}

}  // namespace
}  // namespace dialvane
