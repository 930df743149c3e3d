// Whole frames of the renderer against the plain derivation of the needles:
// any change of a colour, radius, spread, fan range, angle or drawing order
// shows as differing pixels.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "fake/fake_platform.h"
#include "gauge/geometry.h"
#include "gauge/scaler.h"
#include "reference_drawing.h"

namespace dialvane {
namespace {

// Leaves the text cell black, so the figures change no pixel of the frame.
class BlankFont : public FigureFont {
  public:
    void DrawFigure(TPixmap&, const std::string&, int) override {}
};

// Where the frames differ, as a few readable lines.
std::string Differences(const TPixmap& got, const TPixmap& want) {
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < want.Height(); ++y) {
        for (int x = 0; x < want.Width(); ++x) {
            const TRGB32 g = got[y][x], w = want[y][x];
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
    const TRGB32 face{0, 0, 0, 0x5A};
    const struct {
        int picSize;
        int32_t cpu, mem;
    } cases[] = {
        {0, 50, 50}, {0, 0, 100}, {0, 100, 0}, {0, 37, 81}, {0, 25, 75},
        {1, 50, 50}, {1, 0, 100}, {1, 100, 0}, {1, 63, 12}, {1, 25, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "format " << c.picSize << ", processor " << c.cpu << ", memory " << c.mem);
        testing::FakePlatform platform;
        Settings settings;
        settings.PicSize = c.picSize;
        settings.SmoothPointing = false;
        Gauge gauge{settings, platform, platform, platform, platform};
        const TPoint size = FaceSize[c.picSize];
        gauge.cpic.SetSize(size.X, size.Y);
        gauge.cpic.Fill(face);
        gauge.pixmap.SetSize(size.X, size.Y);
        BlankFont font;
        std::vector<TPixmap> frames;
        Renderer renderer{gauge, font, [&](const TPixmap& f) { frames.push_back(f); }};
        renderer.Scaler(c.cpu, c.mem);
        ASSERT_EQ(frames.size(), 1u);

        const ImgData& g = ImgSize[c.picSize];
        TPixmap want(size.X, size.Y);
        want.Fill(face);
        // Processor: root radius 16, tip 20 beyond the bar; memory: 12 and 18.
        reference::Needle(want, size.X, size.Y,
                          {g.CPUCenter.X, g.CPUCenter.Y, g.CPUPointer, g.CPUWidth, 16, 20}, c.cpu,
                          reference::ProcessorAngle(c.cpu, c.picSize));
        reference::Needle(want, size.X, size.Y,
                          {g.MEMCenter.X, g.MEMCenter.Y, g.MEMPointer, g.MEMWidth, 12, 18}, c.mem,
                          reference::MemoryAngle(c.mem, c.picSize));
        EXPECT_EQ(Differences(frames[0], want), "");
    }
}

}  // namespace
}  // namespace dialvane
