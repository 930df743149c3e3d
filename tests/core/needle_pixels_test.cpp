// Whole frames of the renderer against the plain derivation of the needles:
// any change of a colour, radius, spread, fan range, angle or drawing order
// shows as differing pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "fake/fake_platform.h"
#include "gauge/geometry.h"
#include "gauge/renderer.h"
#include "reference_drawing.h"

namespace dialvane {
namespace {

// Leaves the text cell black, so the figures change no pixel of the frame.
class BlankFont : public FigureFont {
  public:
    void DrawFigure(PixelBuffer&, const std::string&, int) override {}
};

// Where the frames differ, as a few readable lines.
std::string Differences(const PixelBuffer& got, const PixelBuffer& want) {
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < want.Height(); ++y) {
        for (int x = 0; x < want.Width(); ++x) {
            const Pixel g = got[y][x], w = want[y][x];
            if (g == w) continue;
            if (++count <= 8) {
                out << "(" << x << ", " << y << ") R" << int(g.R) << " G" << int(g.G) << " B"
                    << int(g.B) << " A" << int(g.A) << ", want R" << int(w.R) << " G" << int(w.G)
                    << " B" << int(w.B) << " A" << int(w.A) << "\n";
            }
        }
    }
    if (count) out << count << " pixels differ";
    return out.str();
}

TEST(NeedlePixels, FramesMatchThePlainDerivation) {
    // Black, so that every line shows; the alpha byte must survive.
    const Pixel face{0, 0, 0, 0x5A};
    const struct {
        int format;
        int32_t cpu, mem;
    } cases[] = {
        {0, 50, 50}, {0, 0, 100}, {0, 100, 0}, {0, 37, 81}, {0, 25, 75},
        {1, 50, 50}, {1, 0, 100}, {1, 100, 0}, {1, 63, 12}, {1, 25, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "format " << c.format << ", processor " << c.cpu << ", memory " << c.mem);
        testing::FakePlatform platform;
        Settings settings;
        settings.Format = c.format;
        settings.SmoothPointing = false;
        Gauge gauge{settings, platform, platform, platform, platform};
        const Point size = FaceSize[c.format];
        gauge.UseFace(PixelBuffer(size.X, size.Y, face));
        BlankFont font;
        std::vector<PixelBuffer> frames;
        Renderer renderer{gauge, font, [&](const PixelBuffer& f) { frames.push_back(f); }};
        renderer.DrawFrame({c.cpu, c.mem});
        ASSERT_EQ(frames.size(), 1u);

        const FormatGeometry& g = FormatGeometries[c.format];
        PixelBuffer want(size.X, size.Y);
        want.Fill(face);
        // Processor: root radius 16, tip 20 beyond the bar; memory: 12 and 18.
        reference::Needle(
            want, size.X, size.Y,
            {g.dials[ProcessorDial].hub.X, g.dials[ProcessorDial].hub.Y,
             g.dials[ProcessorDial].needleLength, g.dials[ProcessorDial].needleWidth, 16, 20},
            c.cpu, reference::ProcessorAngle(c.cpu, c.format));
        reference::Needle(
            want, size.X, size.Y,
            {g.dials[MemoryDial].hub.X, g.dials[MemoryDial].hub.Y, g.dials[MemoryDial].needleLength,
             g.dials[MemoryDial].needleWidth, 12, 18},
            c.mem, reference::MemoryAngle(c.mem, c.format));
        EXPECT_EQ(Differences(frames[0], want), "");
    }
}

// At a display scale the renderer draws the same fans with every centre and
// length scaled, into a frame of the scaled size. The numbers here are worked
// out from the scale-1 table by the rule itself, in doubles (exact for these
// scales): a centre c goes to floor((c + 0.5) s), a length v to
// floor(v s + 0.5); a needle's width counts lines and stays.
TEST(NeedlePixels, ScaledFramesMatchThePlainDerivation) {
    const Pixel face{0, 0, 0, 0x5A};
    const struct {
        double scale;
        int format;
        int32_t cpu, mem;
    } cases[] = {
        {2, 0, 50, 50},   {2, 0, 0, 100},   {2, 0, 37, 81},   {2, 1, 100, 0}, {2, 1, 63, 12},
        {1.5, 0, 25, 75}, {1.5, 1, 50, 50}, {1.5, 1, 0, 100}, {3, 1, 81, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", format " << c.format
                                          << ", processor " << c.cpu << ", memory " << c.mem);
        const double s = c.scale;
        const auto centre = [s](int v) { return int(std::floor((v + 0.5) * s)); };
        const auto length = [s](int v) { return int(std::floor(v * s + 0.5)); };
        const Point today = FaceSize[c.format];
        const int width = length(today.X), height = length(today.Y);

        testing::FakePlatform platform;
        Settings settings;
        settings.Format = c.format;
        settings.SmoothPointing = false;
        Gauge gauge{settings, platform, platform, platform, platform};
        gauge.SetScale(s);
        gauge.UseFace(PixelBuffer(width, height, face));
        BlankFont font;
        std::vector<PixelBuffer> frames;
        Renderer renderer{gauge, font, [&](const PixelBuffer& f) { frames.push_back(f); }};
        renderer.DrawFrame({c.cpu, c.mem});
        ASSERT_EQ(frames.size(), 1u);
        ASSERT_EQ(frames[0].Width(), width);
        ASSERT_EQ(frames[0].Height(), height);

        const FormatGeometry& g = FormatGeometries[c.format];
        PixelBuffer want(width, height);
        want.Fill(face);
        reference::Needle(
            want, width, height,
            {centre(g.dials[ProcessorDial].hub.X), centre(g.dials[ProcessorDial].hub.Y),
             length(g.dials[ProcessorDial].needleLength), g.dials[ProcessorDial].needleWidth,
             length(16), length(20)},
            c.cpu, reference::ProcessorAngle(c.cpu, c.format));
        reference::Needle(want, width, height,
                          {centre(g.dials[MemoryDial].hub.X), centre(g.dials[MemoryDial].hub.Y),
                           length(g.dials[MemoryDial].needleLength),
                           g.dials[MemoryDial].needleWidth, length(12), length(18)},
                          c.mem, reference::MemoryAngle(c.mem, c.format));
        EXPECT_EQ(Differences(frames[0], want), "");
    }
}

// The figures at a scale: in a font of the scaled size, in cells of the
// scaled size at the scaled corners.
TEST(NeedlePixels, ScaledFiguresGoIntoScaledCells) {
    // Records each cell it is asked to fill and fills it white.
    class CellFont : public FigureFont {
      public:
        void DrawFigure(PixelBuffer& cell, const std::string&, int size) override {
            cells.push_back({cell.Width(), cell.Height()});
            sizes.push_back(size);
            cell.Fill(Pixel{255, 255, 255, 0});
        }
        std::vector<Point> cells;
        std::vector<int> sizes;
    };
    testing::FakePlatform platform;
    Settings settings;
    settings.Format = 1;
    Gauge gauge{settings, platform, platform, platform, platform};
    gauge.SetScale(2);
    gauge.UseFace(PixelBuffer(386, 296));
    CellFont font;
    std::vector<PixelBuffer> frames;
    Renderer renderer{gauge, font, [&](const PixelBuffer& f) { frames.push_back(f); }};
    renderer.DrawFrame({50, 50});  // both needles straight up, clear of the cells
    ASSERT_EQ(frames.size(), 1u);
    // Large format: cells 30 x 12 at (53, 106) and (124, 64), font 8 points
    // (11 pixels at 96 dpi).
    EXPECT_EQ(font.cells, (std::vector<Point>{{60, 24}, {60, 24}}));
    EXPECT_EQ(font.sizes, (std::vector<int>{22, 22}));
    const PixelBuffer& f = frames[0];
    for (const Point at : {Point{106, 212}, Point{248, 128}}) {
        SCOPED_TRACE(::testing::Message() << at.X << ", " << at.Y);
        EXPECT_EQ(f[at.Y][at.X].G, 255);
        EXPECT_EQ(f[at.Y + 23][at.X + 59].G, 255);
        EXPECT_EQ(f[at.Y - 1][at.X].G, 0);
        EXPECT_EQ(f[at.Y + 24][at.X + 59].G, 0);
        EXPECT_EQ(f[at.Y][at.X + 60].G, 0);
    }
}

}  // namespace
}  // namespace dialvane
