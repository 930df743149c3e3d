// The real Dialvane.exe on a display of another dpi: the gauge window is
// drawn at the display's scale, and the needles on the screen are those that
// a plain derivation puts there from the scale-1 numbers scaled by the rule
// (a centre c to floor((c + 0.5) s), a length or corner v to floor(v s + 0.5)).

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "art/faces.h"
#include "core/reference_drawing.h"
#include "display_dpi.h"
#include "gauge/geometry.h"
#include "program.h"

namespace dialvane {
namespace {

using namespace testing;

class ProgramScaleTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }
};

uint32_t Rgb(const Pixel& p) {
    return uint32_t(p.R) << 16 | uint32_t(p.G) << 8 | p.B;
}

// One dial's needle at each reading from 0 to 100, over the face, and which
// pixels any of them touches.
struct DialNeedles {
    std::vector<PixelBuffer> at;  // at[v]: the face with the needle at v
    std::vector<bool> touched;
};

// What the gauge should show on the screen at scale `s`: its face, where the
// needles may stand, and the figures' cells that the comparison leaves out.
class ScaledFrame {
  public:
    ScaledFrame(int format, double s) : face_(DrawFace(format, s)) {
        const auto centre = [s](int v) { return int(std::floor((v + 0.5) * s)); };
        const auto length = [s](int v) { return int(std::floor(v * s + 0.5)); };
        const FormatGeometry& g = FormatGeometries[format];
        width_ = face_.Width();
        height_ = face_.Height();
        dials_[0] =
            Needles({centre(g.dials[ProcessorDial].hub.X), centre(g.dials[ProcessorDial].hub.Y),
                     length(g.dials[ProcessorDial].needleLength),
                     g.dials[ProcessorDial].needleWidth, length(16), length(20)},
                    [format](int v) { return reference::ProcessorAngle(v, format); });
        dials_[1] = Needles({centre(g.dials[MemoryDial].hub.X), centre(g.dials[MemoryDial].hub.Y),
                             length(g.dials[MemoryDial].needleLength),
                             g.dials[MemoryDial].needleWidth, length(12), length(18)},
                            [format](int v) { return reference::MemoryAngle(v, format); });
        // Cells 30 pixels wide and FontSize + 4 high at scale 1.
        for (const Point corner : {g.dials[ProcessorDial].text, g.dials[MemoryDial].text}) {
            const int left = length(corner.X), top = length(corner.Y);
            cells_.push_back({left, top, left + length(30), top + length(g.FontSize + 4)});
        }
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The readings whose needles the screen shows, when each dial shows one
    // reading exactly and the rest of the face is the face; else why not.
    std::optional<std::pair<int, int>> Readings(const std::vector<uint32_t>& screen,
                                                int screenWidth, std::string& why) const {
        std::ostringstream out;
        int compared = 0;
        // The face outside every needle's reach and the cells.
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (InCell(x, y) || dials_[0].touched[Index(x, y)] ||
                    dials_[1].touched[Index(x, y)] || Rgb(face_[y][x]) == 0)
                    continue;
                ++compared;
                if (screen[std::size_t(y) * screenWidth + x] != Rgb(face_[y][x])) {
                    out << "face differs at (" << x << ", " << y << ")";
                    why = out.str();
                    return std::nullopt;
                }
            }
        }
        if (compared < width_ * height_ / 4) {
            why = "too little of the face seen";
            return std::nullopt;
        }
        int found[2] = {-1, -1};
        for (int d = 0; d < 2; ++d) {
            for (int v = 0; v <= 100 && found[d] < 0; ++v) {
                if (Shows(dials_[d], v, screen, screenWidth)) found[d] = v;
            }
            if (found[d] < 0) {
                out << (d == 0 ? "processor" : "memory") << " needle matches no reading";
                why = out.str();
                return std::nullopt;
            }
        }
        return std::pair{found[0], found[1]};
    }

  private:
    template <class Angle>
    DialNeedles Needles(const reference::NeedleShape& shape, Angle angle) const {
        DialNeedles n;
        n.touched.assign(std::size_t(width_) * height_, false);
        for (int v = 0; v <= 100; ++v) {
            PixelBuffer drawn = face_;
            reference::Needle(drawn, width_, height_, shape, v, angle(v));
            for (int y = 0; y < height_; ++y) {
                for (int x = 0; x < width_; ++x) {
                    if (!(drawn[y][x] == face_[y][x])) n.touched[Index(x, y)] = true;
                }
            }
            n.at.push_back(std::move(drawn));
        }
        return n;
    }

    // Every pixel this dial's needles can touch shows the needle at `v`
    // (the see-through black and the cells aside).
    bool Shows(const DialNeedles& dial, int v, const std::vector<uint32_t>& screen,
               int screenWidth) const {
        const PixelBuffer& want = dial.at[std::size_t(v)];
        int needle = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (!dial.touched[Index(x, y)] || InCell(x, y) || Rgb(want[y][x]) == 0) continue;
                if (screen[std::size_t(y) * screenWidth + x] != Rgb(want[y][x])) return false;
                if (!(want[y][x] == face_[y][x])) ++needle;
            }
        }
        return needle > 0;
    }

    std::size_t Index(int x, int y) const { return std::size_t(y) * width_ + x; }
    bool InCell(int x, int y) const {
        for (const RECT& c : cells_) {
            if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
        }
        return false;
    }

    PixelBuffer face_;
    int width_ = 0;
    int height_ = 0;
    DialNeedles dials_[2];
    std::vector<RECT> cells_;
};

TEST_F(ProgramScaleTest, TheGaugeIsDrawnAtTheDisplaysScale) {
    const struct {
        DWORD dpi;
        int format;
        LONG width, height;
    } cases[] = {
        {192, 0, 300, 234},
        {192, 1, 410, 320},
        {144, 0, 225, 176},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dpi << " dpi, format " << c.format);
        RemoveDataFolder();
        ASSERT_TRUE(fs::create_directory(DataFolder()));
        // At the default location, without smoothing: each frame shows the
        // readings themselves.
        WriteBinary(SettingsPath(), std::to_string(c.format) + "\r\n0\r\n0\r\n0\r\n0\r\nFALSE\r\n");
        DisplayDpi dpi(c.dpi);
        ASSERT_TRUE(dpi.Set());

        Program program;
        ASSERT_TRUE(program.Started());
        HWND gauge = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (gauge = program.Gauge()) != nullptr; }));
        const RECT r = RectOf(gauge);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);

        const ScaledFrame frame(c.format, c.dpi / 96.0);
        // The readings move on while the screen is read: a few tries.
        std::string why = "not read";
        std::optional<std::pair<int, int>> readings;
        for (int attempt = 0; attempt < 20 && !readings; ++attempt) {
            Sleep(attempt == 0 ? 1500 : 250);
            const RECT face{r.left, r.top, r.left + frame.Width(), r.top + frame.Height()};
            readings = frame.Readings(ScreenPixels(face), frame.Width(), why);
        }
        EXPECT_TRUE(readings.has_value()) << why;
    }
}

}  // namespace
}  // namespace dialvane
