// The animation timer's jobs: the glide to the default location, the format
// fade and the transparency fade, tick by tick, and jobs cut short.

#include <gtest/gtest.h>

#include "fake/started_gauge.h"
#include "motion/alpha.h"
#include "types/rounding.h"

namespace dialvane {
namespace {

using testing::StartedGauge;

// Builds the settings text, one value per line with CRLF, both to start a gauge and to compare
// with what it wrote. The third and last lines are fixed, so a job that altered either would fail
// the comparison.
std::string File(int format, int step, Point at) {
    return std::to_string(format) + "\r\n" + std::to_string(step) + "\r\n0\r\n" +
           std::to_string(at.X) + "\r\n" + std::to_string(at.Y) + "\r\nTRUE\r\n";
}

// The way from 992 to the default 1762 is 770, and 770 / 20 = 38.5 gives a step of 38; from 500 to
// 20 it is -480 / 20 = -24. Nineteen ticks add that step, and the twentieth places the window on
// the target itself.
TEST(Glide, NineteenStepsThenTheDefaultLocation) {
    StartedGauge g(File(0, 0, {992, 500}));
    g.form.ItemChosen(6);
    EXPECT_EQ(g.form.animator.GlideStep(), (Point{38, -24}));
    EXPECT_EQ(g.p.Timers[TimerId::Animation].Interval, 15u);
    for (int t = 1; t <= 19; ++t) {
        g.Ticks(1);
        const Point at{992 + 38 * t, 500 - 24 * t};
        ASSERT_EQ(g.Main().Pos, at) << t;
        ASSERT_EQ(g.form.state.Values().Location, at) << t;
        for (int i = 0; i < 3; ++i) ASSERT_EQ(g.Shadow(i).Pos, (at - Point{5, 5}));
    }
    EXPECT_EQ(g.Main().Pos, (Point{1714, 44}));
    EXPECT_TRUE(g.p.Timers[TimerId::Animation].Enabled);
    EXPECT_TRUE(g.p.Writes.empty());
    // One more step would reach only 1714 + 38 = 1752. The last tick hops the remaining 48
    // instead, which absorbs the rounding, and stores {0, 0} for the default location rather than
    // the screen position.
    g.Ticks(1);
    EXPECT_EQ(g.Main().Pos, (Point{1762, 20}));
    EXPECT_EQ(g.Shadow(2).Pos, (Point{1757, 15}));
    EXPECT_EQ(g.form.state.Values().Location, (Point{0, 0}));
    EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
    EXPECT_EQ(g.SettingsText(), File(0, 0, {0, 0}));
}

// The large window sits 15 left of and 28 above the stored location, but the glide is measured
// from the stored one: 1707 - 992 = 715, not 1707 - 977 = 730.
TEST(Glide, LargeFormatStartsFromTheStoredLocation) {
    StartedGauge g(File(1, 0, {992, 500}));
    EXPECT_EQ(g.Main().Pos, (Point{977, 472}));
    g.form.ItemChosen(6);
    // With 38.5 giving 38 in the test above, this pins the rounding: cutting off would give 35
    // here, and rounding halves up would give 39 there.
    EXPECT_EQ(g.form.animator.GlideStep(), (Point{36, -24}));  // 715 / 20 = 35.75
    g.Ticks(1);
    // The first tick puts the window at the stored location plus one step, {1028, 476}, so the
    // offset of 15 and 28 is dropped in that tick and shows as extra movement.
    EXPECT_EQ((g.Main().Pos - Point{977, 472}), (Point{36 + 15, -24 + 28}));
    g.Ticks(19);
    EXPECT_EQ(g.Main().Pos, (Point{1707, 20}));
}

TEST(Glide, EndsFlushWhereTheWorkAreaEndsAtTheScreensWidth) {
    StartedGauge g(File(0, 0, {992, 500}));
    // Set after the gauge has started, so the glide must read the work area afresh. The step stays
    // 38 although the end is now 1770, and the last tick covers the remaining 56.
    g.p.WorkArea = {0, 0, 1920, 1040};
    g.form.ItemChosen(6);
    g.Ticks(19);
    EXPECT_EQ(g.Main().Pos, (Point{1714, 44}));
    g.Ticks(1);
    EXPECT_EQ(g.Main().Pos, (Point{1770, 20}));  // right edge on 1920
    EXPECT_EQ(g.Shadow(0).Pos, (Point{1765, 15}));
}

struct Tick {
    int main;
    std::vector<int> shadows;
    bool operator==(const Tick&) const = default;
};

// Reads all seven shadows, including those the format hides, so that comparing two readings
// reveals a change to a shadow that should have been left alone.
std::vector<int> ShadowAlphas(StartedGauge& g) {
    std::vector<int> out;
    for (int i = 0; i < 7; ++i) out.push_back(g.Shadow(i).Alpha);
    return out;
}

// Ticks 1 to 51 fade out, 52 changes nothing, 53 switches the format at alpha 0, 54 to 104 fade
// in, 105 changes nothing and 106 ends the job. The last two cases choose the format already in
// force, which runs the same full fade.
TEST(FormatFade, OutSwitchInFinishIn106Ticks) {
    struct Case {
        int step, from, to;
    } cases[] = {{0, 0, 1}, {4, 0, 1}, {0, 1, 0}, {4, 1, 0}, {0, 1, 1}, {2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " " << c.from << "->" << c.to);
        StartedGauge g(File(c.from, c.step, {400, 300}));
        const int full = MainAlpha(c.step);
        // The full alpha is 51 times this, so 51 ticks reach 0 exactly: 255 - 5 * 51 at step 0,
        // and 51 - 1 * 51 at step 4.
        const int per = 5 - c.step;
        // The number fading out follows from the format chosen, not the one shown. For 1->1 it is
        // 3, so the other four shadows keep their alpha until the switch.
        const int other = c.to == 1 ? 3 : 7, chosen = c.to == 1 ? 7 : 3;
        std::vector<int> ab;
        for (int j = 0; j < 7; ++j) ab.push_back(ShadowAlpha(j, c.step));
        const int pictures = g.Main().PictureCount;

        g.Choose(1, c.to);
        EXPECT_FALSE(g.p.Timers[TimerId::Sampling].Enabled);
        // The new format is in the state from the moment of choosing, while the window keeps its
        // old size until tick 53.
        EXPECT_EQ(g.form.state.Values().Format, c.to);

        for (int t = 1; t <= 106; ++t) {
            std::vector<int> before = ShadowAlphas(g);
            g.Ticks(1);
            std::vector<int> after = ShadowAlphas(g);
            if (t <= 51) {
                const int a = full - per * t;
                ASSERT_EQ(g.Main().Alpha, a) << t;
                for (int j = 0; j < 7; ++j) {
                    // Shadows keep their proportion to the dial: at step 0 on tick 10 the dial is
                    // at 205, so a shadow has 205 / 255 of its own full value, rounded.
                    const int want = j < other ? int(Round(ab[j] * double(a) / full)) : before[j];
                    ASSERT_EQ(after[j], want) << t << " shadow " << j;
                }
            } else if (t == 52) {
                ASSERT_EQ(g.Main().Alpha, 0);
                ASSERT_EQ(after, before);
                ASSERT_EQ(g.Main().PictureCount, pictures);
            } else if (t == 53) {
                // The switch: new size, new shadows, one frame.
                ASSERT_EQ(g.Main().Alpha, 0);
                ASSERT_EQ(g.Main().Width, c.to == 1 ? 205 : 150);
                ASSERT_EQ(g.Main().PictureCount, pictures + 1);
                for (int j = 0; j < 7; ++j) ASSERT_EQ(g.Shadow(j).Visible, j < chosen);
            } else if (t <= 104) {
                const int a = per * (t - 53);
                ASSERT_EQ(g.Main().Alpha, a) << t;
                for (int j = 0; j < chosen; ++j) {
                    ASSERT_EQ(after[j], int(Round(ab[j] * double(a) / full))) << t << " " << j;
                }
            } else if (t == 105) {
                ASSERT_EQ(g.Main().Alpha, full);
                ASSERT_TRUE(g.p.Timers[TimerId::Animation].Enabled);
            }
            // Sampling stays off through the whole fade and comes back only with the tick that
            // ends the job.
            if (t < 106) {
                ASSERT_FALSE(g.p.Timers[TimerId::Sampling].Enabled) << t;
            }
        }
        EXPECT_EQ(g.Main().Alpha, full);
        for (int j = 0; j < chosen; ++j) EXPECT_EQ(g.Shadow(j).Alpha, ab[j]);
        EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
        EXPECT_TRUE(g.p.Timers[TimerId::Sampling].Enabled);
        EXPECT_EQ(g.Main().PictureCount, pictures + 1);
        EXPECT_EQ(g.SettingsText(), File(c.to, c.step, {400, 300}));
    }
}

// The main alpha moves by a fixed amount per tick: 0->4 goes from 255 to 51, which is -204 / 51 =
// -4, so the first tick shows 251. Unlike the format fade, this one leaves sampling running.
TEST(TransparencyFade, StepsTheAlphaAndInterpolatesEveryShadow) {
    struct Case {
        int from, to;
        int first, last;  // main alpha on the first and the 51st tick
    } cases[] = {{0, 4, 251, 51}, {1, 0, 205, 255}, {3, 1, 104, 204}, {0, 1, 254, 204}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << "->" << c.to);
        StartedGauge g(File(0, c.from, {400, 300}));
        g.Choose(2, c.to);
        EXPECT_EQ(g.p.Timers[TimerId::Animation].Interval, 9u);
        EXPECT_TRUE(g.p.Timers[TimerId::Sampling].Enabled);
        const int pictures = g.Main().PictureCount;
        // Fifty steps lie between the first and the 51st tick, hence 50 and not 51: (51 - 251) /
        // 50 = -4.
        const int per = (c.last - c.first) / 50;
        for (int t = 1; t <= 51; ++t) {
            g.Ticks(1);
            ASSERT_EQ(g.Main().Alpha, c.first + per * (t - 1)) << t;
            for (int j = 0; j < 7; ++j) {
                const int from = ShadowAlpha(j, c.from), to = ShadowAlpha(j, c.to);
                // Each value is computed from the two end points, not from the previous tick, so
                // rounding does not add up and tick 51 lands exactly on the target.
                ASSERT_EQ(g.Shadow(j).Alpha, from + Round((to - from) * (t / 51.0)))
                    << t << " " << j;
            }
        }
        EXPECT_EQ(g.Main().Alpha, c.last);
        EXPECT_EQ(g.form.state.Values().Step, c.from);  // not yet in force
        // Tick 52 changes nothing visible. The new step is put in force and saved only by tick 53,
        // which also stops the timer and restores the 15 ms interval.
        g.Ticks(1);
        EXPECT_EQ(g.Main().Alpha, c.last);
        EXPECT_TRUE(g.p.Timers[TimerId::Animation].Enabled);
        g.Ticks(1);
        EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
        EXPECT_EQ(g.form.animator.AnimationInterval(), 15u);
        EXPECT_EQ(g.form.state.Values().Step, c.to);
        for (int j = 0; j < 7; ++j) EXPECT_EQ(g.form.shadows.Alphas()[j], ShadowAlpha(j, c.to));
        EXPECT_EQ(g.SettingsText(), File(0, c.to, {400, 300}));
        // A fade tick only sets alpha values: the dial is not painted again.
        EXPECT_EQ(g.Main().PictureCount, pictures);
    }
}

TEST(TransparencyFade, TheStepInForceFinishesAtOnce) {
    StartedGauge g(File(1, 2, {400, 300}));
    g.Main().Alpha = 99;  // whatever a platform reports
    // No tick is needed: the call itself ends the job. The 99 set above shows that the alpha is
    // written again, to 51 * 3 = 153, even though the step does not change.
    g.Choose(2, 2);
    EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
    EXPECT_EQ(g.form.animator.AnimationInterval(), 15u);
    EXPECT_EQ(g.Main().Alpha, 153);
    for (int j = 0; j < 7; ++j) EXPECT_EQ(g.Shadow(j).Alpha, ShadowAlpha(j, 2));
    EXPECT_EQ(g.SettingsText(), File(1, 2, {400, 300}));
    g.Ticks(3);  // a late tick changes nothing
    EXPECT_EQ(g.Main().Alpha, 153);
}

// After a job was cut short: the sampling timer runs, the alpha values are
// those of the step in force, the animation timer ticks at 15 ms.
void ExpectSound(StartedGauge& g, int step, int format) {
    EXPECT_TRUE(g.p.Timers[TimerId::Sampling].Enabled);
    EXPECT_EQ(g.Main().Alpha, MainAlpha(step));
    // Alpha is checked just for the shadows this format shows; a hidden one may hold what a fade
    // left in it.
    const int shades = format ? 7 : 3;
    for (int j = 0; j < shades; ++j) EXPECT_EQ(g.Shadow(j).Alpha, ShadowAlpha(j, step)) << j;
    EXPECT_EQ(g.form.state.Values().Step, step);
    EXPECT_EQ(g.form.state.Values().Format, format);
    EXPECT_EQ(g.Main().Width, format ? 205 : 150);
    for (int j = 0; j < 7; ++j) EXPECT_EQ(g.Shadow(j).Visible, j < shades) << j;
}

TEST(InterruptedFades, FinishBeforeThePressOrCommandGoesOn) {
    struct Case {
        const char* name;
        std::function<void(StartedGauge&)> start;
        int ticks;
        std::function<void(StartedGauge&)> cut;
        // The values in force after the cut. An interrupted fade is completed, not undone: 0->4
        // cut at tick 20 has the dial at 175, and the press takes it straight to 51.
        int step, format;
        Job job;
        // Whether the animation timer still runs after the cut. It is off where the second job was
        // run to its end, and after a release, which starts no job of its own.
        bool timer2;
        unsigned interval;
    } cases[] = {
        {"format fade out, then a press", [](StartedGauge& g) { g.Choose(1, 1); }, 10,
         [](StartedGauge& g) { g.form.DialPressed(MouseButton::Left, g.p.Cursor); }, 0, 1,
         Job::Follow, true, 15},
        {"format fade in, then a press", [](StartedGauge& g) { g.Choose(1, 1); }, 70,
         [](StartedGauge& g) { g.form.DialPressed(MouseButton::Left, g.p.Cursor); }, 0, 1,
         Job::Follow, true, 15},
        {"transparency, then a press", [](StartedGauge& g) { g.Choose(2, 4); }, 20,
         [](StartedGauge& g) { g.form.DialPressed(MouseButton::Left, g.p.Cursor); }, 4, 0,
         Job::Follow, true, 15},
        {"transparency, then a release", [](StartedGauge& g) { g.Choose(2, 3); }, 20,
         [](StartedGauge& g) { g.form.DialReleased(MouseButton::Left, g.p.Cursor); }, 3, 0,
         Job::Transparency, false, 15},
        {"transparency, then the glide", [](StartedGauge& g) { g.Choose(2, 1); }, 5,
         [](StartedGauge& g) { g.form.ItemChosen(6); }, 1, 0, Job::Glide, true, 15},
        {"format, then the other format", [](StartedGauge& g) { g.Choose(1, 1); }, 30,
         [](StartedGauge& g) {
             g.Choose(1, 0);
             g.Ticks(106);
         },
         0, 0, Job::Format, false, 15},
        {"transparency, then a format", [](StartedGauge& g) { g.Choose(2, 4); }, 30,
         [](StartedGauge& g) {
             g.Choose(1, 1);
             g.Ticks(106);
         },
         4, 1, Job::Format, false, 15},
        {"format, then a transparency", [](StartedGauge& g) { g.Choose(1, 1); }, 60,
         [](StartedGauge& g) {
             g.Choose(2, 2);
             g.Ticks(53);
         },
         2, 1, Job::Transparency, false, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGauge g(File(0, 0, {400, 300}));
        c.start(g);
        g.Ticks(c.ticks);
        c.cut(g);
        ExpectSound(g, c.step, c.format);
        EXPECT_EQ(g.form.animator.CurrentJob(), c.job);
        EXPECT_EQ(g.p.Timers[TimerId::Animation].Enabled, c.timer2);
        EXPECT_EQ(g.form.animator.AnimationInterval(), c.interval);
        if (c.timer2) {
            EXPECT_EQ(g.p.Timers[TimerId::Animation].Interval, c.interval);
        }
        EXPECT_TRUE(g.p.Messages.empty());
    }
}

TEST(InterruptedGlide, ACommandLandsItAPressTakesItOver) {
    for (bool press : {false, true}) {
        SCOPED_TRACE(press);
        StartedGauge g(File(0, 0, {992, 500}));
        g.form.ItemChosen(6);
        g.Ticks(5);
        // Five steps from the start: {992 + 190, 500 - 120} = {1182, 380}. The press must leave
        // the window there, and the release makes it the stored location, so the default is
        // offered again.
        const Point at = g.Main().Pos;
        if (press) {
            g.p.Cursor = {1200, 480};
            g.form.DialPressed(MouseButton::Left, g.p.Cursor);
            EXPECT_EQ(g.form.animator.CurrentJob(), Job::Follow);
            EXPECT_EQ(g.Main().Pos, at);
            EXPECT_EQ(g.form.animator.PressWindowPos(), at);
            g.form.DialReleased(MouseButton::Left, g.p.Cursor);
            EXPECT_EQ(g.form.state.Values().Location, at);
            EXPECT_TRUE(g.p.Menu[6].Enabled);
        } else {
            g.Choose(1, 1);
            // Checked before any tick: choosing a format lands the glide within the call, and the
            // fade then starts from the default location.
            EXPECT_EQ(g.form.state.Values().Location, (Point{0, 0}));
            EXPECT_EQ(g.form.animator.CurrentJob(), Job::Format);
            g.Ticks(106);
            // The default is worked out anew for the larger width, keeping the right edge: 1762 +
            // 150 and 1707 + 205 are both 1912.
            EXPECT_EQ(g.Main().Pos, (Point{1707, 20}));
            EXPECT_TRUE(RowMark(g.form.state, 6));
            EXPECT_EQ(g.SettingsText(), File(1, 0, {0, 0}));
        }
    }
}

// "Default location" chosen while a format fade runs: the fade ends first,
// then the glide lands on the default location, marked and no longer offered.
TEST(InterruptedFades, ADefaultLocationChosenAtAnyStageOfAFormatFadeLandsMarked) {
    // Ticks into the fade: fading out, at the switch, just switched, fading
    // in, done but not yet finished.
    for (const int ticks : {0, 10, 52, 53, 80, 105}) {
        SCOPED_TRACE(ticks);
        StartedGauge g(File(0, 0, {400, 300}));
        g.Choose(1, 1);  // Format > Large
        g.Ticks(ticks);
        g.form.ItemChosen(6);
        EXPECT_TRUE(g.p.Menu[6].Checked);
        EXPECT_FALSE(g.p.Menu[6].Enabled);
        // A glide takes 20 ticks, so 30 are enough only if the choice ended the fade at once; from
        // tick 0 the fade alone would need 106.
        g.Ticks(30);
        EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
        EXPECT_EQ(g.Main().Pos, (Point{1707, 20}));
        EXPECT_EQ(g.SettingsText(), File(1, 0, {0, 0}));
        EXPECT_TRUE(g.form.state.AtDefault());
        EXPECT_TRUE(g.p.Menu[6].Checked);
        EXPECT_FALSE(g.p.Menu[6].Enabled);
    }
}

TEST(InterruptedFades, APressInsideTheSwitchLeavesAWholeGauge) {
    StartedGauge g(File(0, 0, {400, 300}));
    g.Choose(1, 1);
    g.Ticks(52);
    // ApplyFormat lets messages run: a press arrives in the middle of the switch.
    g.p.OnProcessMessages = [&] { g.form.DialPressed(MouseButton::Left, g.p.Cursor); };
    g.Ticks(1);
    // Undisturbed, tick 53 leaves the alpha at 0. Here the nested press has already finished the
    // fade, and the rest of the outer tick must not undo that.
    ExpectSound(g, 0, 1);
    EXPECT_EQ(g.form.animator.CurrentJob(), Job::Follow);
    g.form.DialReleased(MouseButton::Left, g.p.Cursor);
    ExpectSound(g, 0, 1);
    EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
}

TEST(InterruptedFades, ATickInsideTheSwitchWaitsForIt) {
    StartedGauge g(File(0, 0, {400, 300}));
    g.Choose(1, 1);
    g.Ticks(52);
    // Starts at a value no picture count has, so the comparison below fails if the hook did not
    // run.
    int nestedPictures = -1;
    g.p.OnProcessMessages = [&] {
        g.Ticks(1);
        nestedPictures = g.Main().PictureCount;
    };
    const int pictures = g.Main().PictureCount;
    g.Ticks(1);
    EXPECT_EQ(nestedPictures, pictures);  // the nested tick did not switch again
    EXPECT_EQ(g.Main().PictureCount, pictures + 1);
    // After the switch 53 ticks remain, so 60 finish the fade whether or not the nested tick
    // counted.
    g.Ticks(60);
    ExpectSound(g, 0, 1);
}

}  // namespace
}  // namespace dialvane
