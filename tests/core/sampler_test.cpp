// The sampling tick: the idle cell, glides and the frame pace.

#include "gauge/sampler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fake/fake_platform.h"
#include "gauge/geometry.h"

namespace dialvane {
namespace {

// Runs sampling ticks with chosen idle cells and memory loads and checks the readings, the
// needles, the number of frames and the timer's interval. A tick turns the cell's text into a
// processor load, reads the memory load, starts the timer at 100 or 2 and, on a change or during a
// glide, has the renderer draw; the picture goes to the fake main window. Messages are processed
// within a tick, so another tick can run inside it. Here, halves go to the even number: 12.50 idle
// gives a load of 88, 13.50 gives 86. A blank cell counts as fully idle.
TEST(IdleCell, ProcessorLoadIsHundredMinusTheIdleShare) {
    const struct {
        const char* cell;
        const char* sep;
        int32_t load;
    } cases[] = {
        {"100.00", ".", 0},  {"0.00", ".", 100}, {"12.50", ".", 88}, {"13.50", ".", 86},
        {"12,50", ",", 88},  {"", ".", 0},       {"   ", ",", 0},    {"\t", ".", 0},
        {" 7.25 ", ".", 93}, {"99.99", ".", 0},  {"0,49", ",", 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPULoadFromIdleCell(c.cell, c.sep), c.load) << "'" << c.cell << "'";
    }
}

// Text that is no number, or that uses another separator, is an invalid argument. The last cell is
// a number, but a load of about 10^11 does not fit in 32 bits.
TEST(IdleCell, RefusesWhatIsNotAShare) {
    EXPECT_THROW(CPULoadFromIdleCell("abc", "."), std::invalid_argument);
    EXPECT_THROW(CPULoadFromIdleCell("12.50", ","), std::invalid_argument);
    EXPECT_THROW(CPULoadFromIdleCell("-99999999999.00", "."), std::out_of_range);
}

// A gauge on the fake platform with a plain white face; frames go to the
// main window as the real show does.
struct Rig {
    testing::FakePlatform platform;
    Settings settings;
    Gauge gauge{settings, platform, platform, platform, platform};
    // The picture is set before messages are processed, so a tick nested there puts its own
    // picture on top.
    Renderer renderer{gauge, platform, [this](const PixelBuffer& f) {
                          platform.SetWindowPicture(MainWindow, f);
                          platform.ProcessMessages();
                      }};
    std::string cell;
    // The cell is fetched through the lambda at the tick, so a test changes the reading by
    // assigning to cell.
    Sampler sampler{platform, platform, platform, renderer, [this] { return cell; }};

    Rig() { gauge.UseFace(PixelBuffer(FaceSize[0].X, FaceSize[0].Y, Pixel{255, 255, 255, 0})); }

    // Both readings steady at `cpu` and `mem` for a while: full history.
    void Steady(int32_t cpu, int32_t mem) {
        // Fills the history and sets the accepted readings, so the next tick sees no change.
        // Latest() is left as it was.
        sampler.Settle({cpu, mem});
        platform.MemoryLoad = mem;
        cell = std::to_string(100 - cpu) + ".00";
    }
    int Frames() { return platform.Windows[MainWindow].PictureCount; }
    unsigned Interval() { return platform.Timers[TimerId::Sampling].Interval; }
};

// After k ticks the history holds 16 - k tens and k fifties, and the average is cut to a whole
// number: k = 3 gives 280 / 16 = 17.5, shown as 17.
TEST(Sampler, GlidesToANewReadingInSixteenFastFrames) {
    Rig rig;
    rig.Steady(10, 10);
    rig.cell = "50.00";

    rig.sampler.SamplingTick();  // slow: accepts 50 and renders
    EXPECT_EQ(rig.Interval(), 100u);
    EXPECT_EQ(rig.sampler.Accepted()[ProcessorDial], 50);
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 12);
    EXPECT_EQ(rig.Frames(), 1);

    for (int k = 2; k <= 16; ++k) {
        SCOPED_TRACE(k);
        rig.sampler.SamplingTick();
        // The pace follows from where the needle stood before this frame. At k = 16 it stood at
        // 47, three away from 50, so that tick is still fast although it ends on 50.
        EXPECT_EQ(rig.Interval(), 2u);
        EXPECT_EQ(rig.renderer.Shown(ProcessorDial), (160 + 40 * k) / 16);
        EXPECT_EQ(rig.renderer.Shown(MemoryDial), 10);
        EXPECT_EQ(rig.Frames(), k);
        EXPECT_EQ(rig.sampler.Accepted()[ProcessorDial], 50);
    }
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 50);

    rig.sampler.SamplingTick();  // arrived, reading unchanged
    EXPECT_EQ(rig.Interval(), 100u);
    EXPECT_EQ(rig.Frames(), 16);
    EXPECT_EQ(rig.sampler.Latest()[ProcessorDial], 50);
}

TEST(Sampler, ADifferenceOfTwoCountsAsArrived) {
    const struct {
        int32_t shownCPU, shownMEM;
        bool fast;
    } cases[] = {
        {48, 30, false}, {52, 30, false}, {47, 30, true}, {53, 30, true},
        {50, 28, false}, {50, 32, false}, {50, 27, true}, {50, 33, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shownCPU << " / " << c.shownMEM);
        Rig rig;
        rig.Steady(50, 30);
        // Moves only the needles; the sampler's accepted readings stay at 50 and 30. So the
        // distance alone decides: 48 is 2 away and rests without a frame, 47 is 3 away and glides.
        rig.renderer.Settle({c.shownCPU, c.shownMEM});
        rig.sampler.SamplingTick();
        EXPECT_EQ(rig.Interval(), c.fast ? 2u : 100u);
        EXPECT_EQ(rig.Frames(), c.fast ? 1 : 0);
    }
}

TEST(Sampler, AMemoryChangeAloneStartsAGlide) {
    Rig rig;
    rig.Steady(10, 10);
    rig.platform.MemoryLoad = 60;
    rig.sampler.SamplingTick();
    EXPECT_EQ(rig.Interval(), 100u);
    EXPECT_EQ(rig.sampler.Accepted()[MemoryDial], 60);
    EXPECT_EQ(rig.renderer.Shown(MemoryDial), 13);  // (15 x 10 + 60) / 16
    rig.sampler.SamplingTick();
    EXPECT_EQ(rig.Interval(), 2u);
    // Two of the sixteen entries are now 60: (14 x 10 + 2 x 60) / 16 = 16.25.
    EXPECT_EQ(rig.renderer.Shown(MemoryDial), 16);
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 10);
    EXPECT_EQ(rig.Frames(), 2);
}

// What 32-bit wine reports, among others: no percentage at all. The dial
// keeps the last load that was one, 0 before any.
TEST(Sampler, AMemoryLoadOutsideZeroToHundredLeavesTheLastReading) {
    const struct {
        int64_t before, wild;
        int64_t kept;
    } cases[] = {
        {0, 4268487094, 0}, {37, 4268487094, 37}, {37, 101, 37},     {37, -1, 37},
        {37, 100, 100},     {37, 0, 0},           {0, INT64_MIN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " then " << c.wild);
        Rig rig;
        rig.settings.SmoothPointing = false;
        rig.platform.MemoryLoad = c.before;
        rig.sampler.SamplingTick();
        rig.platform.MemoryLoad = c.wild;
        for (int tick = 0; tick < 3; ++tick) rig.sampler.SamplingTick();
        EXPECT_EQ(rig.sampler.Latest()[MemoryDial], c.kept);
        EXPECT_EQ(rig.renderer.Shown(MemoryDial), c.kept);
    }
}

// Without smoothing one frame brings the needle to its reading, so there is no glide to speed up,
// however far it jumps.
TEST(Sampler, WithoutSmoothingRendersOnlyOnChangeAndStaysSlow) {
    Rig rig;
    rig.settings.SmoothPointing = false;
    rig.Steady(20, 40);
    rig.sampler.SamplingTick();
    EXPECT_EQ(rig.Interval(), 100u);
    EXPECT_EQ(rig.Frames(), 0);

    rig.cell = "10.00";  // 90: far from what the needle showed
    rig.sampler.SamplingTick();
    EXPECT_EQ(rig.Interval(), 100u);
    EXPECT_EQ(rig.Frames(), 1);
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 90);
    EXPECT_EQ(rig.sampler.Accepted()[ProcessorDial], 90);

    rig.sampler.SamplingTick();
    EXPECT_EQ(rig.Interval(), 100u);
    EXPECT_EQ(rig.Frames(), 1);

    rig.platform.MemoryLoad = 41;
    rig.sampler.SamplingTick();
    EXPECT_EQ(rig.Frames(), 2);
    EXPECT_EQ(rig.renderer.Shown(MemoryDial), 41);
}

TEST(Sampler, BothReadingsZeroAtStartRenderNothing) {
    Rig rig;
    rig.sampler.SamplingTick();  // empty cell: idle 100, load 0
    EXPECT_EQ(rig.sampler.Latest()[ProcessorDial], 0);
    EXPECT_EQ(rig.Interval(), 100u);
    EXPECT_EQ(rig.Frames(), 0);

    rig.platform.MemoryLoad = 5;
    rig.sampler.SamplingTick();
    // The smoothed needle still shows 0, as 5 / 16 is below 1, but no picture has been handed over
    // before this one.
    EXPECT_EQ(rig.Frames(), 1);
}

// A reading that moves away during a glide becomes the glide's new target:
// the needles sweep there and the tick returns to rest.
TEST(Sampler, AReadingMovingAwayDuringAGlideGlidesThereAndRests) {
    Rig rig;
    rig.Steady(10, 10);
    rig.cell = "50.00";
    // Five fifties among eleven tens give 360 / 16 = 22.5, shown as 22.
    for (int i = 0; i < 5; ++i) rig.sampler.SamplingTick();
    ASSERT_EQ(rig.Interval(), 2u);
    ASSERT_EQ(rig.renderer.Shown(ProcessorDial), 22);

    rig.cell = "70.00";  // 30
    int ticks = 0;
    do {
        rig.sampler.SamplingTick();
        ++ticks;
        EXPECT_EQ(rig.renderer.HistoryOf(ProcessorDial)[15], 30);
    } while (rig.Interval() == 2u && ticks < 40);
    EXPECT_EQ(rig.Interval(), 100u);
    // Sixteen frames replace the whole history and one more tick finds the needle arrived. It can
    // rest sooner, on coming within 2: five 30s give (6 x 10 + 5 x 50 + 5 x 30) / 16 = 28.75,
    // shown as 28.
    EXPECT_LE(ticks, 17);
    EXPECT_EQ(rig.sampler.Accepted()[ProcessorDial], 30);
    EXPECT_LE(std::abs(rig.renderer.Shown(ProcessorDial) - 30), 2);

    const int frames = rig.Frames();
    rig.sampler.SamplingTick();
    EXPECT_EQ(rig.Interval(), 100u);
    EXPECT_EQ(rig.Frames(), frames);
}

// Built by hand because the separator has to be set before the sampler is constructed. Had the
// tick read it anew, "12,50" would be refused with a point as separator.
TEST(Sampler, ReadsTheDecimalSeparatorOnce) {
    testing::FakePlatform platform;
    platform.Separator = ",";
    Settings settings;
    Gauge gauge{settings, platform, platform, platform, platform};
    gauge.UseFace(PixelBuffer(FaceSize[0].X, FaceSize[0].Y));
    Renderer renderer{gauge, platform, [](const PixelBuffer&) {}};
    std::string cell = "12,50";
    Sampler sampler{platform, platform, platform, renderer, [&] { return cell; }};
    platform.Separator = ".";
    sampler.SamplingTick();
    EXPECT_EQ(sampler.Latest()[ProcessorDial], 88);
}

// The cell is parsed first, so its exception leaves the memory reading, the timer and the window
// untouched.
TEST(Sampler, ACellThatIsNoNumberEndsTheTickBeforeAnythingElse) {
    Rig rig;
    rig.Steady(20, 40);
    rig.cell = "n/a";
    rig.platform.MemoryLoad = 77;
    EXPECT_THROW(rig.sampler.SamplingTick(), std::invalid_argument);
    EXPECT_EQ(rig.sampler.Latest()[MemoryDial], 0);
    EXPECT_EQ(rig.platform.Timers[TimerId::Sampling].Starts, 0);
    EXPECT_EQ(rig.Frames(), 0);
}

// A tick nested in the outer one's message processing leaves the outer tick
// working with the latest readings.
TEST(Sampler, AnOuterTickUsesWhatANestedTickRead) {
    Rig rig;
    rig.settings.SmoothPointing = false;
    rig.Steady(20, 40);  // the outer tick reads 20, unchanged
    rig.platform.OnProcessMessages = [&] {
        rig.cell = "40.00";  // the nested tick reads 60 and renders it
        rig.sampler.SamplingTick();
    };
    // The outer tick has read 20 when the nested one reads, accepts and draws 60. Going on with
    // its own 20 would look like a change and draw a second frame over the newer one.
    rig.sampler.SamplingTick();
    EXPECT_EQ(rig.Frames(), 1);
    EXPECT_EQ(rig.renderer.Shown(ProcessorDial), 60);
    EXPECT_EQ(rig.sampler.Accepted()[ProcessorDial], 60);
}

}  // namespace
}  // namespace dialvane
