// The renderer: figure texts, needles, shades and smoothing.

#include "gauge/renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_platform.h"
#include "gauge/geometry.h"

namespace dialvane {
namespace {

// Draws gauge frames from chosen readings and checks them in three ways: by the pixels of the
// needles and their shades, by the figure texts given to the font, and by which frames reach the
// show callback. A test adjusts a Rig's settings and calls DrawFrame; the renderer records the
// readings in a sixteen-entry history, has StampFont draw the processor's figure and then the
// memory's, and hands the finished picture to the callback, which appends it to frames. Settings
// take effect at the next frame, and tests that need a needle straight at its reading switch
// smoothing off first.
constexpr Pixel WhiteFace{255, 255, 255, 0};

// Each non-blank character i becomes a white 4 x 6 block at column 6 * i with
// a grey column right of it; alpha bytes are marked so the OR of all four
// bytes shows. Records what it was given.
class StampFont : public FigureFont {
  public:
    // One DrawFrame leaves two of these, the processor's before the memory's, so after n frames
    // they sit at 2n - 2 and 2n - 1.
    struct Call {
        std::string text;
        int pixelSize;
        int width, height;
        bool blackOnEntry;
    };
    std::vector<Call> calls;

    void DrawFigure(PixelBuffer& cell, const std::string& text, int pixelSize) override {
        // Checked before the first stamp. Pixel{} has a zero alpha as well, so any byte left from
        // another figure turns this false; the cell is ORed into the frame, where leftover bits
        // would show beside the new figure.
        bool black = true;
        for (int y = 0; y < cell.Height(); ++y)
            for (int x = 0; x < cell.Width(); ++x) black &= cell[y][x] == Pixel{};
        calls.push_back({text, pixelSize, cell.Width(), cell.Height(), black});
        for (size_t i = 0; i < text.size(); ++i) {
            // A blank keeps its six columns black, and ORing black changes nothing, so the face
            // shows through there.
            if (text[i] == ' ') continue;
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 5; ++x) {
                    const int col = int(i) * 6 + x;
                    // Stamps are cut at the right edge only. The cell has to be at least six rows
                    // high.
                    if (col >= cell.Width()) continue;
                    // The sixth column is left untouched, which gives a black gap between
                    // characters.
                    cell[y][col] = x == 4 ? Pixel{128, 128, 128, 0x30} : Pixel{255, 255, 255, 0x0C};
                }
            }
        }
    }
};

// A gauge whose faces are plain colours, so tests do not depend on artwork.
struct Rig {
    testing::FakePlatform platform;
    Settings settings;
    Gauge gauge{settings, platform, platform, platform, platform};
    StampFont font;
    std::vector<PixelBuffer> frames;
    // Called inside the show of a frame, before it returns; may throw.
    std::function<void()> duringShow;
    // Declared after the members it uses: it takes the gauge and the font, and its callback
    // reaches frames and duringShow through this. The captured pointer also means a Rig has to
    // stay where it was built.
    Renderer renderer{gauge, font, [this](const PixelBuffer& f) {
                          // Recorded before the hook runs, so a show that throws still counts as a
                          // frame handed over.
                          frames.push_back(f);
                          // The hook is taken out before it is called, so it runs once and a
                          // DrawFrame inside it does not call it again. It also lets a running
                          // hook put a new one in duringShow for the nested frame.
                          if (auto during = std::exchange(duringShow, nullptr)) during();
                      }};

    // A width or height of 0 takes the size that belongs to the format; a format other than 0
    // takes the large size.
    explicit Rig(int format, Pixel face = WhiteFace, int width = 0, int height = 0) {
        settings.Format = format;
        const Point size = FaceSize[format == 0 ? 0 : 1];
        gauge.UseFace(PixelBuffer(width ? width : size.X, height ? height : size.Y, face));
    }
    // Needs at least one frame. The reference points into the vector, so the next frame handed
    // over may invalidate it.
    const PixelBuffer& Frame() const { return frames.back(); }
};

// An edge pixel that is less than half needle on a white face keeps G and B above 127 and does not
// count, so the measured tip is the solid part of the needle.
bool IsRed(Pixel p) {
    return p.R > 150 && p.G < 120 && p.B < 120;
}
// Excludes the white face but takes the shade's greys. Figures stamped on a white face do not
// count either: 255 ORed with 128 is still 255, and alpha is not looked at.
bool IsPureGrey(Pixel p) {
    return p.R == p.G && p.G == p.B && p.R != 255;
}

struct Tip {
    double degrees = -1;  // clockwise from +X, 0 to 360
    double distance = 0;
};

// The red pixel farthest from the hub, within `radius` of it.
Tip FarthestRed(const PixelBuffer& frame, Point hub, double radius) {
    // Without a red pixel this stays at -1 degrees and distance 0, which fails the distance check
    // of the caller.
    Tip tip;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const double dx = x - hub.X, dy = y - hub.Y;
            const double d = std::hypot(dx, dy);
            // Of pixels equally far away the first in row order is kept.
            if (d > radius || !IsRed(frame[y][x]) || d <= tip.distance) continue;
            tip.distance = d;
            tip.degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
            // atan2 gives -180 to 180. With Y growing downwards a needle pointing straight up
            // comes out as -90, which becomes 270.
            if (tip.degrees < 0) tip.degrees += 360;
        }
    }
    return tip;
}

// The texts have a fixed length, four characters for the processor and five for memory. A single
// digit gets a leading zero, and 100 takes the place of a blank, so the percent sign does not
// move.
TEST(DrawFrame, FigureTexts) {
    const struct {
        int32_t value;
        const char* cpu;
        const char* mem;
    } cases[] = {
        {100, "100%", " 100%"}, {42, " 42%", "  42%"}, {7, " 07%", "  07%"},
        {0, " 00%", "  00%"},   {10, " 10%", "  10%"}, {99, " 99%", "  99%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Figure(ProcessorDial, c.value), c.cpu) << c.value;
        EXPECT_EQ(Figure(MemoryDial, c.value), c.mem) << c.value;
    }
}

// The offset is width x value / 100. 22 x 25 / 100 is 5.5 and goes up to 6, while 22 x 75 / 100 is
// 16.5 and goes down to 16; 1 x 50 / 100 is 0.5 and gives 0.
TEST(DrawFrame, ShadeOffsetRoundsHalvesToEven) {
    const struct {
        int32_t width, value, offset;
    } cases[] = {
        {22, 25, 6},  {22, 75, 16}, {22, 50, 11}, {16, 0, 0},   {16, 100, 16},
        {24, 50, 12}, {1, 50, 0},   {3, 50, 2},   {32, 33, 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShadeOffset(c.width, c.value), c.offset) << c.width << " x " << c.value;
    }
}

// The value 50 points straight up, and 0 and 100 lie equally far to either side. For the small
// processor dial that is 120 degrees: 270 - 120 = 150 and 270 + 120 = 390, which is 30.
TEST(DrawFrame, NeedlesPointWhereTheScalesSay) {
    enum Dial { CPU, MEM };
    const struct {
        int format;
        Dial dial;
        int32_t value;
        double degrees;
    } cases[] = {
        {0, CPU, 50, 270}, {0, CPU, 0, 150},  {0, CPU, 100, 30}, {0, CPU, 25, 210},
        {1, CPU, 50, 270}, {1, CPU, 0, 144},  {1, CPU, 100, 36}, {0, MEM, 50, 270},
        {0, MEM, 0, 165},  {0, MEM, 100, 15}, {1, MEM, 0, 144},  {1, MEM, 100, 36},
        {1, MEM, 50, 270}, {2, CPU, 0, 144},  // any other index draws as large
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "format " << c.format << (c.dial == CPU ? " CPU " : " MEM ") << c.value);
        Rig rig(c.format);
        rig.settings.SmoothPointing = false;
        // The other needle stays at rest; the hubs are far enough apart.
        rig.renderer.DrawFrame({c.dial == CPU ? c.value : 50, c.dial == MEM ? c.value : 50});
        const FormatGeometry& g = FormatGeometries[c.format == 0 ? 0 : 1];
        const Point hub = c.dial == CPU ? g.dials[ProcessorDial].hub : g.dials[MemoryDial].hub;
        const double reach = c.dial == CPU
                                 ? g.dials[ProcessorDial].needleLength + 20
                                 : g.dials[MemoryDial].needleLength + 18;  // tip from the hub
        // The search goes 3 pixels beyond the expected tip, so a needle that is too long is
        // measured as such and fails the 1.5 tolerance, instead of being cut off at the right
        // length.
        const Tip tip = FarthestRed(rig.Frame(), hub, reach + 3);
        double diff = std::fabs(tip.degrees - c.degrees);
        // Takes the shorter way round the circle, so that 359 and 1 degrees would be 2 apart and
        // not 358.
        diff = std::fmin(diff, 360 - diff);
        EXPECT_LT(diff, 3.0) << "tip at " << tip.degrees << " degrees";
        EXPECT_NEAR(tip.distance, reach, 1.5);
    }
}

// Which side of the processor needle's axis the pure grey shade pixels lie on.
TEST(DrawFrame, ShadeLiesOnTheSideTheValueSays) {
    const struct {
        int32_t value;
        bool counterClockwise, clockwise;
    } cases[] = {{0, true, false}, {100, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Rig rig(0);
        rig.settings.SmoothPointing = false;
        rig.renderer.DrawFrame({c.value, 50});
        const FormatGeometry& g = FormatGeometries[0];
        // The same angle the needle is drawn at, so the axis in this test follows the needle.
        const double angle = NeedleAngle(ProcessorDial, c.value, 0);
        const double ux = std::cos(angle), uy = std::sin(angle);
        int ccw = 0, cw = 0;
        for (int y = 0; y < rig.Frame().Height(); ++y) {
            for (int x = 0; x < rig.Frame().Width(); ++x) {
                const double dx = x - g.dials[ProcessorDial].hub.X,
                             dy = y - g.dials[ProcessorDial].hub.Y;
                if (std::hypot(dx, dy) > g.dials[ProcessorDial].needleLength + 22 ||
                    !IsPureGrey(rig.Frame()[y][x]))
                    continue;
                // Positive: clockwise of the axis on the screen (Y down).
                const double side = ux * dy - uy * dx;
                // (ux, uy) has length 1, so side is the distance from the axis in pixels. For a
                // needle pointing right, (1, 0), a pixel 3 rows below gives 3. Pixels within 1 of
                // the axis count for neither side.
                if (side > 1) ++cw;
                if (side < -1) ++ccw;
            }
        }
        EXPECT_EQ(ccw > 0, c.counterClockwise) << ccw << " grey pixels counter-clockwise";
        EXPECT_EQ(cw > 0, c.clockwise) << cw << " grey pixels clockwise";
    }
}

// The history starts as sixteen zeros, so after n readings of 80 the average is 80n / 16 = 5n, a
// whole number each time. The rig relies on smoothing being on by default.
TEST(DrawFrame, SmoothingFromAFreshStartClimbsInSixteenthsAndTheFrameFollows) {
    Rig rig(0);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        rig.renderer.DrawFrame({80, 80});
        EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 5 * n);
        EXPECT_EQ(rig.renderer.Shown(MemoryDial), 5 * n);
        ASSERT_EQ(rig.font.calls.size(), size_t(2 * n));
        EXPECT_EQ(rig.font.calls[2 * n - 2].text, Figure(ProcessorDial, 5 * n));
        EXPECT_EQ(rig.font.calls[2 * n - 1].text, Figure(MemoryDial, 5 * n));

        // The figures prove only the text. Drawing 5n without smoothing and comparing whole
        // pictures proves that the needles and shades stand at the average too.
        Rig plain(0);
        plain.settings.SmoothPointing = false;
        plain.renderer.DrawFrame({5 * n, 5 * n});
        EXPECT_TRUE(rig.Frame() == plain.Frame()) << "needles do not show the average";
    }
}

TEST(DrawFrame, SmoothingOffShowsTheArgumentsAndStillRecordsThem) {
    Rig rig(0);
    rig.settings.SmoothPointing = false;
    // Sixteen frames fill the whole history, so none of the starting zeros remain when smoothing
    // is switched on.
    for (int i = 0; i < 16; ++i) rig.renderer.DrawFrame({10, 30});
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 10);
    EXPECT_EQ(rig.renderer.Shown(MemoryDial), 30);
    EXPECT_EQ(rig.font.calls.back().text, "  30%");

    // Switched on, the average continues from the recorded frames: fifteen
    // 10s and one 50 give 12.5, shown as 12.
    rig.settings.SmoothPointing = true;
    rig.renderer.DrawFrame({50, 30});
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 12);
    EXPECT_EQ(rig.renderer.Shown(MemoryDial), 30);
    EXPECT_EQ(rig.font.calls[rig.font.calls.size() - 2].text, " 12%");

    Rig plain(0);
    plain.settings.SmoothPointing = false;
    plain.renderer.DrawFrame({12, 30});
    EXPECT_TRUE(rig.Frame() == plain.Frame());
}

// Readings are clamped before they are recorded, not just before they are drawn. Entry 15 is the
// newest, so it shows the clamped value directly.
TEST(DrawFrame, ReadingsOutsideTheDialAreHeldToZeroToHundred) {
    struct Case {
        int32_t cpu, mem;
        int32_t shownCpu, shownMem;
        const char* cpuFigure;
    };
    const Case cases[] = {
        {300, 260, 100, 100, "100%"},
        {-1, -7, 0, 0, " 00%"},  // an idle cell of "101.00"
        {INT32_MIN, INT32_MAX, 0, 100, " 00%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cpu);
        Rig rig(0);
        rig.settings.SmoothPointing = false;
        rig.renderer.DrawFrame({c.cpu, c.mem});
        EXPECT_EQ(rig.renderer.HistoryOf(ProcessorDial)[15], c.shownCpu);
        EXPECT_EQ(rig.renderer.HistoryOf(MemoryDial)[15], c.shownMem);
        EXPECT_EQ(rig.renderer.Shown(ProcessorDial), c.shownCpu);
        EXPECT_EQ(rig.renderer.Shown(MemoryDial), c.shownMem);
        EXPECT_EQ(rig.font.calls[0].text, c.cpuFigure);
    }
}

TEST(DrawFrame, SmoothedNeedleNeverLeavesZeroToHundredAtRest) {
    // An idle machine whose idle figure now and then reads a little above 100.
    Rig rig(0);
    // The -1 readings enter the history as 0. Kept as they came, they would pull the sum below
    // zero.
    rig.settings.SmoothPointing = true;
    for (int frame = 0; frame < 64; ++frame) {
        rig.renderer.DrawFrame({frame % 5 == 0 ? -1 : 0, 40});
        EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 0) << frame;
        EXPECT_EQ(rig.renderer.HistoryOf(ProcessorDial)[15], 0) << frame;
    }
    // And at full load a reading above 100 does not pull it down.
    for (int frame = 0; frame < 32; ++frame) rig.renderer.DrawFrame({frame % 3 ? 100 : 101, 40});
    // Thirty-two frames are twice the history, so the idle readings from before are gone.
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 100);
}

// The face has a different value in each byte, so a copy in place of an OR would show. This needs
// both needles to stay clear of the figure cells.
TEST(DrawFrame, FiguresAreOredIntoTheFrameAtTheirCells) {
    const Pixel face{0x20, 0x40, 0x80, 0x11};
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        Rig rig(format, face);
        rig.settings.SmoothPointing = false;
        rig.renderer.DrawFrame({42, 50});
        const FormatGeometry& g = FormatGeometries[format];
        ASSERT_EQ(rig.font.calls.size(), 2u);
        for (const auto& call : rig.font.calls) {
            EXPECT_TRUE(call.blackOnEntry);
            EXPECT_EQ(call.width, TextCellWidth);
            EXPECT_EQ(call.height, g.FontSize + 4);
            EXPECT_EQ(call.pixelSize, FigurePixelSize(g.FontSize));
        }
        const Pixel white{255, 255, 255, 0x11 | 0x0C};
        // Tells OR from addition: 0x80 | 128 stays 0x80 where a sum would overflow the byte, and
        // 0x11 | 0x30 is 0x31 where a sum would be 0x41.
        const Pixel edge{0x20 | 128, 0x40 | 128, 0x80 | 128, 0x11 | 0x30};
        // " 42%": blocks at characters 1 to 3; "  50%": at 2 to 4.
        const struct {
            Point cell;
            int firstChar;
        } figures[] = {{g.dials[ProcessorDial].text, 1}, {g.dials[MemoryDial].text, 2}};
        for (const auto& f : figures) {
            for (int r = 0; r < g.FontSize + 4; ++r) {
                for (int c = 0; c < TextCellWidth; ++c) {
                    const int ch = c / 6;
                    Pixel want = face;
                    // Only the top six rows hold stamps. Within a character's six columns, 0 to 3
                    // are white, 4 is the grey edge and 5 is bare face.
                    if (r < 6 && ch >= f.firstChar && ch < f.firstChar + 3)
                        want = c % 6 == 4 ? edge : c % 6 == 5 ? face : white;
                    EXPECT_EQ(rig.Frame()[f.cell.Y + r][f.cell.X + c], want)
                        << "cell (" << c << ", " << r << ")";
                }
            }
        }
    }
}

TEST(DrawFrame, FiguresAreClippedToTheFrame) {
    // A face narrower and lower than the memory figure's cell reaches.
    const FormatGeometry& g = FormatGeometries[0];
    // Leaves 8 columns and 3 rows of the memory cell inside the picture, so the first block,
    // columns 6 to 9, is cut through the middle.
    Rig rig(0, WhiteFace, g.dials[MemoryDial].text.X + 8, g.dials[MemoryDial].text.Y + 3);
    rig.settings.SmoothPointing = false;
    rig.renderer.DrawFrame({50, 100});  // " 100%": first block at column 6
    const PixelBuffer& f = rig.Frame();
    ASSERT_EQ(f.Width(), g.dials[MemoryDial].text.X + 8);
    ASSERT_EQ(f.Height(), g.dials[MemoryDial].text.Y + 3);
    // The face is already white, so only the alpha of 0x0C proves that the stamp arrived. The two
    // pixels are the first and the last of the block that still fit.
    EXPECT_EQ(f[g.dials[MemoryDial].text.Y][g.dials[MemoryDial].text.X + 6],
              (Pixel{255, 255, 255, 0x0C}));
    EXPECT_EQ(f[g.dials[MemoryDial].text.Y + 2][g.dials[MemoryDial].text.X + 7],
              (Pixel{255, 255, 255, 0x0C}));
}

// The face is not white here, so a figure left over from the first frame would stay visible in the
// second.
TEST(DrawFrame, EveryFrameStartsFromTheCleanFace) {
    for (int format : {0, 1}) {
        Rig rig(format, Pixel{10, 200, 30, 0});
        rig.settings.SmoothPointing = false;
        rig.renderer.DrawFrame({3, 97});
        rig.renderer.DrawFrame({88, 12});
        Rig fresh(format, Pixel{10, 200, 30, 0});
        fresh.settings.SmoothPointing = false;
        fresh.renderer.DrawFrame({88, 12});
        ASSERT_EQ(rig.frames.size(), 2u);
        EXPECT_TRUE(rig.Frame() == fresh.Frame()) << format;
        // Guards the comparison above: if both readings gave the same picture, leftovers could not
        // be noticed.
        EXPECT_FALSE(rig.frames[0] == rig.frames[1]);
        EXPECT_EQ(rig.Frame().Width(), rig.gauge.Face().Width());
        EXPECT_EQ(rig.Frame().Height(), rig.gauge.Face().Height());
        // The clean face itself is never drawn on.
        EXPECT_EQ(rig.gauge.Face()[10][10], (Pixel{10, 200, 30, 0}));
    }
}

TEST(DrawFrame, AFrameEqualToTheShownOneIsNotHandedOverAgain) {
    Rig rig(0);
    rig.settings.SmoothPointing = false;
    rig.renderer.DrawFrame({42, 50});
    rig.renderer.DrawFrame({42, 50});
    EXPECT_EQ(rig.frames.size(), 1u);
    EXPECT_EQ(rig.font.calls.size(), 4u);  // drawn both times all the same
    rig.renderer.DrawFrame({43, 50});
    rig.renderer.DrawFrame({43, 50});
    ASSERT_EQ(rig.frames.size(), 2u);
    rig.renderer.DrawFrame({42, 50});  // back to an earlier frame: not the shown one
    ASSERT_EQ(rig.frames.size(), 3u);
    EXPECT_TRUE(rig.frames[2] == rig.frames[0]);

    // Smoothed at rest: a reading one off moves the average by a sixteenth,
    // the needles and figures stay, and so does the frame.
    rig.settings.SmoothPointing = true;
    for (int i = 0; i < 16; ++i) rig.renderer.DrawFrame({42, 50});
    // Counted only now because the five unsmoothed frames left zeros in the history, so the
    // needles first climbed and gave new frames. Sixteen equal readings have since filled it.
    const size_t settled = rig.frames.size();
    rig.renderer.DrawFrame({43, 50});
    rig.renderer.DrawFrame({42, 51});
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 42);
    EXPECT_EQ(rig.frames.size(), settled);
    // Sixteen readings of 43 bring the average, and a new frame, to 43.
    for (int i = 0; i < 16; ++i) rig.renderer.DrawFrame({43, 50});
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 43);
    // Exactly one more: the average is cut to a whole number, so it reads 42 until the last 42 has
    // left the history.
    EXPECT_EQ(rig.frames.size(), settled + 1);
}

// The readings are the same, but the picture has another size and so cannot equal the shown one.
// The format and the face have to be changed together.
TEST(DrawFrame, AFormatChangeIsAlwaysShown) {
    Rig rig(0);
    rig.settings.SmoothPointing = false;
    rig.renderer.DrawFrame({42, 50});
    rig.settings.Format = 1;
    rig.gauge.UseFace(PixelBuffer(FaceSize[1].X, FaceSize[1].Y, WhiteFace));
    rig.renderer.DrawFrame({42, 50});
    ASSERT_EQ(rig.frames.size(), 2u);
    EXPECT_EQ(rig.Frame().Width(), FaceSize[1].X);
}

// A frame may count as shown only once its show has returned. Were it noted before the call, the
// second DrawFrame would find it equal and leave the window without it.
TEST(DrawFrame, AFrameWhoseShowFailedIsHandedOverAgain) {
    Rig rig(0);
    rig.settings.SmoothPointing = false;
    rig.duringShow = [] { throw std::runtime_error("no picture"); };
    EXPECT_THROW(rig.renderer.DrawFrame({42, 50}), std::runtime_error);
    rig.renderer.DrawFrame({42, 50});
    EXPECT_EQ(rig.frames.size(), 2u);
}

// When the outer show returns, the outer frame must not be noted as the shown one, since the
// nested frame came later. Otherwise the second 60 would be handed over again and the following 42
// would be held back.
TEST(DrawFrame, AFrameNestedInTheShowOfAnotherIsTheOneOnScreen) {
    Rig rig(0);
    rig.settings.SmoothPointing = false;
    // While frame 42 is shown, a nested tick shows 60: 60 is on the screen.
    rig.duringShow = [&] { rig.renderer.DrawFrame({60, 50}); };
    rig.renderer.DrawFrame({42, 50});
    ASSERT_EQ(rig.frames.size(), 2u);
    rig.renderer.DrawFrame({60, 50});
    EXPECT_EQ(rig.frames.size(), 2u);
    rig.renderer.DrawFrame({42, 50});
    EXPECT_EQ(rig.frames.size(), 3u);

    // A nested frame that fails leaves the screen unknown: the next frame goes.
    rig.duringShow = [&] {
        // Set while the outer hook runs, so it meets the nested frame. The exception is caught
        // inside the hook, and the outer show itself returns normally.
        rig.duringShow = [] { throw std::runtime_error("no picture"); };
        EXPECT_THROW(rig.renderer.DrawFrame({70, 50}), std::runtime_error);
    };
    rig.renderer.DrawFrame({43, 50});
    // Three from before, then 43 and the nested 70, which was recorded before it threw.
    ASSERT_EQ(rig.frames.size(), 5u);
    rig.renderer.DrawFrame({43, 50});
    EXPECT_EQ(rig.frames.size(), 6u);
}

}  // namespace
}  // namespace dialvane
