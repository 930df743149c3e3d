// What screen readers are told: each dial's name, figure and rectangle, and
// when a change of a figure is announced.

#include "gauge/readers_feed.h"

#include <gtest/gtest.h>

#include <string>

#include "fake/started_gauge.h"
#include "gauge/renderer.h"

namespace dialvane {
namespace {

using testing::FakePlatform;
using Announcement = FakePlatform::Announcement;

TEST(DialArea, TheSquareThatHoldsTheRimInEachFormatAndScale) {
    struct Case {
        DialId dial;
        int32_t format;
        double scale;
        Rect area;
    };
    // clang-format off
    const Case cases[] = {
        // hub (52,53), rim 40; hub (104,32), rim 32; hub (67,81), rim 55
        {ProcessorDial, 0, 1.0, {12, 13, 93, 94}},
        {MemoryDial,    0, 1.0, {72, 0, 137, 65}},
        {ProcessorDial, 1, 1.0, {12, 26, 123, 137}},
        // At 2 a hub's pixel c goes to 2c + 1, the rim doubles.
        {ProcessorDial, 0, 2.0, {25, 27, 186, 188}},
        {MemoryDial,    1, 2.0, {207, 21, 364, 178}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dial) + " format " + std::to_string(c.format) + " at " +
                     std::to_string(c.scale));
        EXPECT_EQ(DialArea(c.dial, c.format, ScaleUnits(c.scale)), c.area);
    }
}

// The feed on its own: ticks at chosen times with chosen figures.
struct Feed {
    FakePlatform p;
    ReadersFeed feed{p, p};
    void At(uint32_t ms, int32_t cpu, int32_t mem, bool shown = true) {
        p.Ticks = ms;
        feed.Tick({cpu, mem}, 0, ScaleSteps, shown);
    }
};

TEST(ReadersFeed, EveryTickGivesTheNamedDialsAsTheyStand) {
    Feed f;
    f.At(0, 7, 42);
    ASSERT_EQ(f.p.ReaderDials.size(), DialCount);
    EXPECT_EQ(f.p.ReaderDials[0], (DialForReaders{"Processor load", 7, {12, 13, 93, 94}}));
    EXPECT_EQ(f.p.ReaderDials[1], (DialForReaders{"Memory load", 42, {72, 0, 137, 65}}));
    // The first figures are what a reader finds, no news.
    EXPECT_TRUE(f.p.Announcements.empty());
    f.At(100, 7, 42);
    EXPECT_EQ(f.p.ReaderUpdates, 2);
    EXPECT_TRUE(f.p.Announcements.empty()) << "nothing changed";
}

TEST(ReadersFeed, AChangeIsAnnouncedAtOnceThenAtMostOnceASecondPerDial) {
    Feed f;
    f.At(0, 10, 50);
    f.At(100, 11, 50);   // announced: the last one is long ago
    f.At(200, 12, 51);   // held back on the processor dial; memory's first change
    f.At(600, 15, 51);   // still held back
    f.At(1099, 16, 51);  // a millisecond short of the second
    f.At(1100, 16, 52);  // the processor's latest; memory's is held back
    f.At(1150, 16, 52);  // memory: 950 ms after its last
    f.At(1200, 16, 52);  // memory's held-back change, a second after its last
    f.At(1300, 16, 52);  // no change since the last announced
    f.At(3000, 10, 50);
    const std::vector<Announcement> expected = {
        {0, 11, 100}, {1, 51, 200}, {0, 16, 1100}, {1, 52, 1200}, {0, 10, 3000}, {1, 50, 3000},
    };
    EXPECT_EQ(f.p.Announcements, expected);
}

TEST(ReadersFeed, AChangeThatGoesBackBeforeItsSecondIsNoNews) {
    Feed f;
    f.At(0, 10, 50);
    f.At(100, 11, 50);
    f.At(300, 12, 50);
    f.At(500, 11, 50);
    f.At(1500, 11, 50);
    EXPECT_EQ(f.p.Announcements, (std::vector<Announcement>{{0, 11, 100}}));
}

TEST(ReadersFeed, TheSecondIsKeptAcrossTheTickCountsWrap) {
    Feed f;
    f.At(0xFFFFFE00u, 10, 50);
    f.At(0xFFFFFF00u, 11, 50);
    f.At(0x00000100u, 12, 50);  // 512 ms later
    f.At(0x00000400u, 13, 50);  // 1280 ms after the announcement
    EXPECT_EQ(f.p.Announcements,
              (std::vector<Announcement>{{0, 11, 0xFFFFFF00u}, {0, 13, 0x400u}}));
}

TEST(ReadersFeed, AHiddenGaugeAnnouncesNothingAndItsChangeComesWhenShown) {
    Feed f;
    f.At(0, 10, 50);
    f.At(2000, 30, 60, false);
    f.At(4000, 40, 70, false);
    EXPECT_TRUE(f.p.Announcements.empty());
    EXPECT_EQ(f.p.ReaderDials[0].figure, 40) << "the dials are still kept";
    f.At(4100, 40, 70, true);
    EXPECT_EQ(f.p.Announcements, (std::vector<Announcement>{{0, 40, 4100}, {1, 70, 4100}}));
}

// The whole gauge: readers get the figures the dials show, after every
// sampling tick, and the rectangles follow the format.
TEST(ReadersFeed, ReadersGetTheFiguresTheGaugeDraws) {
    testing::StartedGauge g;
    g.p.MemoryLoad = 64;
    int announcedMemory = 0;
    for (int tick = 0; tick < 300; ++tick) {
        g.p.Ticks += 10;
        g.form.SamplingTick();
        ASSERT_EQ(g.p.ReaderDials.size(), DialCount);
        ASSERT_GE(g.p.FigureTexts.size(), 2u);
        // The last frame's figures, as the renderer wrote them.
        const std::string& drawn = g.p.FigureTexts.back();
        EXPECT_EQ(drawn, Figure(MemoryDial, g.p.ReaderDials[MemoryDial].figure));
        for (const Announcement& a : g.p.Announcements) announcedMemory = a.figure;
    }
    EXPECT_EQ(g.p.ReaderDials[MemoryDial].figure, 64) << "the needle came to rest";
    EXPECT_EQ(announcedMemory, 64) << "the figure at rest is heard at last";
    for (std::size_t i = 1; i < g.p.Announcements.size(); ++i) {
        EXPECT_GE(g.p.Announcements[i].at - g.p.Announcements[i - 1].at, 1000u);
    }

    g.Choose(FormatItem, 1);  // Large
    g.Ticks(200);             // the fade to its end
    g.form.SamplingTick();
    EXPECT_EQ(g.p.ReaderDials[ProcessorDial].area, DialArea(ProcessorDial, 1, ScaleSteps));
}

}  // namespace
}  // namespace dialvane
