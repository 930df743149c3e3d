// The tray icon and showing or hiding the gauge with its shadows.

#include <gtest/gtest.h>

#include <functional>

#include "fake/started_gauge.h"
#include "shell/app.h"

namespace dialvane {
namespace {

using testing::StartedGauge;
using Calls = std::vector<std::string>;

// Hides and shows a started gauge through the tray, the menu, a lost tray icon and a second start,
// and compares what the fake platform recorded. WindowCalls holds the calls in order, so a
// missing, extra or misplaced call fails alike; tests clear it just before the action they
// examine. Visible flags and the marks of the first submenu are checked beside it, since window,
// shadows and menu must agree. The settings text here selects the small format with its three
// shadows; tests of the large format, which has seven, build or choose it themselves.
std::string SmallFile() {
    return "0\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n";
}

// The tip holds at most 127 bytes, so a description of 130 is cut by three. Closing the
// application must take the icon away with the window.
TEST(Tray, IconCarriesTheDescriptionAndGoesWithTheWindow) {
    testing::FakePlatform p;
    testing::UsePlainFaces(p);
    p.VersionStrings["FileDescription"] = std::string(130, 'd');
    App app(p.Parts());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(p.Tray);
    EXPECT_EQ(*p.Tray, std::string(127, 'd'));
    app.Close();
    EXPECT_FALSE(p.Tray);

    // Never cut inside a character: "é" is two bytes, the second at 127.
    EXPECT_EQ(TrayTip(std::string(126, 'a') + "\xC3\xA9"), std::string(126, 'a'));
    EXPECT_EQ(TrayTip("Dialvane gauge"), "Dialvane gauge");
}

TEST(Tray, RightPressHidesAndShowsWithMarksAndOrder) {
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        StartedGauge g(std::to_string(format) + "\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
        g.Main().Visible = true;  // the event loop has shown it
        // Only the shadows of the current format are touched: SF0 to SF2 when small, SF0 to SF6
        // when large.
        const int shades = format == 0 ? 3 : 7;
        g.p.WindowCalls.clear();
        g.form.TrayClicked(TrayMouse::RightDown);
        // The tray hides the main window first and its shadows after it; the menu command does it
        // the other way round.
        Calls hidden = {"hide main"};
        for (int i = 0; i < shades; ++i) hidden.push_back("hide SF" + std::to_string(i));
        EXPECT_EQ(g.p.WindowCalls, hidden);
        // The two marks belong to "Show" and "Hide", in that order, and exactly one of them is
        // set.
        EXPECT_EQ(g.SubmenuMarks(0), (std::vector<bool>{false, true}));
        // Shadows that the small format does not use must stay hidden; for the large format the
        // loop is empty.
        for (int i = shades; i < 7; ++i) EXPECT_FALSE(g.Shadow(i).Visible);

        g.p.WindowCalls.clear();
        g.form.TrayClicked(TrayMouse::RightDown);
        Calls shown = {"show main"};
        for (int i = 0; i < shades; ++i) shown.push_back("show SF" + std::to_string(i));
        shown.push_back("foreground main");  // visible first, then to the front
        EXPECT_EQ(g.p.WindowCalls, shown);
        EXPECT_EQ(g.SubmenuMarks(0), (std::vector<bool>{true, false}));
        EXPECT_TRUE(g.p.Popups.empty());
    }
}

// A command that takes the foreground closes the menu, so the gauge comes to the front and the
// menu opens again at the point of the first press.
TEST(Tray, LeftPressOpensTheMenuAtThePointerAndDoubleClickDoesNothing) {
    StartedGauge g(SmallFile());
    g.p.Cursor = {1800, 1060};
    g.form.TrayClicked(TrayMouse::LeftDown);
    ASSERT_EQ(g.p.Popups.size(), 1u);
    EXPECT_EQ(g.p.Popups[0], (Point{1800, 1060}));
    // Where it opens again after a command that took the foreground.
    g.p.Popups.clear();
    g.form.ItemChosen(StartWithSystemItem);
    EXPECT_EQ(g.p.Popups, std::vector<Point>{(Point{1800, 1060})});
    EXPECT_EQ(g.p.WindowCalls.back(), "foreground main");

    // A copy, so that calls added by the two ignored events would show up as a difference.
    const Calls before = g.p.WindowCalls;
    for (TrayMouse m : {TrayMouse::LeftDoubleClick, TrayMouse::Other}) g.form.TrayClicked(m);
    EXPECT_EQ(g.p.WindowCalls, before);
    EXPECT_EQ(g.p.Popups.size(), 1u);
}

TEST(Tray, LeftPressOpensTheMenuWhereTheTraySaysItWasClicked) {
    StartedGauge g(SmallFile());
    g.p.Cursor = {1100, 672};  // stale: the tray is no window of the pointer's display
    // A point given by the tray takes precedence over the pointer's position, which is set to a
    // different place to tell the two apart.
    g.p.TrayClickPoint = Point{1900, 1065};
    g.form.TrayClicked(TrayMouse::LeftDown);
    EXPECT_EQ(g.p.Popups, std::vector<Point>{(Point{1900, 1065})});
    // A right press hides the gauge wherever it was.
    g.form.TrayClicked(TrayMouse::RightDown);
    EXPECT_EQ(g.p.Popups.size(), 1u);
}

TEST(Tray, LeftPressWhileHiddenThenShowBringsTheGaugeBack) {
    StartedGauge g(SmallFile());
    g.Main().Visible = true;
    g.form.TrayClicked(TrayMouse::RightDown);
    // The hook runs inside the popup call, as a choice made while the menu is open. The hidden
    // gauge must accept "Show" from there.
    g.p.OnPopup = [&] { g.Choose(0, 0); };
    g.form.TrayClicked(TrayMouse::LeftDown);
    EXPECT_TRUE(g.Main().Visible);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(g.Shadow(i).Visible);
}

TEST(Tray, AHiddenGaugeStaysWithoutShadowsAcrossAFormatChange) {
    StartedGauge g(SmallFile());
    g.Main().Visible = true;
    g.form.TrayClicked(TrayMouse::RightDown);
    // Switches to the large format while hidden; the ticks then give the change time to run, and
    // none of its steps may show a window.
    g.Choose(1, 1);
    g.Ticks(106);
    EXPECT_FALSE(g.Main().Visible);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(g.Shadow(i).Visible) << i;
    g.form.TrayClicked(TrayMouse::RightDown);
    EXPECT_TRUE(g.Main().Visible);
    // Seven visible shadows instead of three prove that the format did change while the gauge was
    // hidden.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(g.Shadow(i).Visible) << i;
}

// Losing the icon would leave a hidden gauge without its way back, so it is shown again, whichever
// way it was hidden. A tray that appears changes nothing, and neither does a lost one while the
// gauge is visible.
TEST(Tray, AHiddenGaugeIsShownWhenItsTrayIconCanNoLongerBeReached) {
    enum class Hidden { No, ByTheTray, ByTheMenu };
    struct Case {
        const char* what;
        Hidden hidden;
        bool reachable;  // after the change
        bool shown;      // the gauge afterwards
    };
    const Case cases[] = {
        {"hidden by the tray, tray gone", Hidden::ByTheTray, false, true},
        {"hidden by the menu, tray gone", Hidden::ByTheMenu, false, true},
        {"hidden, a tray came", Hidden::ByTheTray, true, false},
        {"shown, tray gone", Hidden::No, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedGauge g(SmallFile());
        g.Main().Visible = true;
        if (c.hidden == Hidden::ByTheTray) g.form.TrayClicked(TrayMouse::RightDown);
        if (c.hidden == Hidden::ByTheMenu) g.Choose(0, 1);
        // Set before the notification, which carries no argument of its own.
        g.p.TrayReachable = c.reachable;
        g.p.WindowCalls.clear();
        g.form.TrayReachabilityChanged();
        EXPECT_EQ(g.Main().Visible, c.shown);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Shadow(i).Visible, c.shown) << i;
        EXPECT_EQ(g.SubmenuMarks(0), (std::vector<bool>{c.shown, !c.shown}));
        // Brought back as a right press brings it back; otherwise nothing moves.
        const Calls shown = {"show main", "show SF0", "show SF1", "show SF2", "foreground main"};
        // Calls are expected only where a hidden gauge had to come back. The order is that of the
        // tray even for a gauge hidden by the menu.
        EXPECT_EQ(g.p.WindowCalls, c.shown && c.hidden != Hidden::No ? shown : Calls{});
        EXPECT_TRUE(g.p.Popups.empty());
    }
}

// The menu's order differs from the tray's at both ends: shadows go before the main window when
// hiding, and when showing the main window comes last, after the call to the front. The two paths
// must not be merged without changing these expectations.
TEST(ChooseVisibility, ShowsForegroundFirstAndHidesShadowsInUse) {
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        StartedGauge g(std::to_string(format) + "\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
        const int shades = format == 0 ? 3 : 7;
        g.p.WindowCalls.clear();
        g.Choose(0, 1);
        Calls hidden;
        for (int i = 0; i < shades; ++i) hidden.push_back("hide SF" + std::to_string(i));
        hidden.push_back("hide main");
        EXPECT_EQ(g.p.WindowCalls, hidden);

        g.p.WindowCalls.clear();
        g.Choose(0, 0);
        Calls shown;
        for (int i = 0; i < shades; ++i) shown.push_back("show SF" + std::to_string(i));
        shown.push_back("foreground main");  // to the front first, then visible
        shown.push_back("show main");
        EXPECT_EQ(g.p.WindowCalls, shown);
    }
}

// A second start shows but does not toggle: a visible gauge gets just the foreground call, a
// hidden one the full sequence of the tray, with as many shadows as its format has.
TEST(AnotherStart, ShowsAHiddenGaugeAsTheTrayWouldAndBringsAShownOneForward) {
    struct Case {
        const char* name;
        int format;
        std::function<void(StartedGauge&)> before;  // from a shown gauge
        Calls calls;
    } cases[] = {
        {"shown", 0, [](StartedGauge&) {}, {"foreground main"}},
        {"hidden from the tray",
         0,
         [](StartedGauge& g) { g.form.TrayClicked(TrayMouse::RightDown); },
         {"show main", "show SF0", "show SF1", "show SF2", "foreground main"}},
        {"hidden from the menu",
         0,
         [](StartedGauge& g) { g.Choose(0, 1); },
         {"show main", "show SF0", "show SF1", "show SF2", "foreground main"}},
        {"hidden, large",
         1,
         [](StartedGauge& g) { g.Choose(0, 1); },
         {"show main", "show SF0", "show SF1", "show SF2", "show SF3", "show SF4", "show SF5",
          "show SF6", "foreground main"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGauge g(std::to_string(c.format) + "\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
        g.Main().Visible = true;  // the event loop has shown it
        c.before(g);
        // Cleared after the preparation, so the calls that hid the gauge are not counted.
        g.p.WindowCalls.clear();
        g.form.AnotherStart();
        EXPECT_EQ(g.p.WindowCalls, c.calls);
        EXPECT_TRUE(g.Main().Visible);
        // The marks say "Show", so the menu offers "Hide" again.
        EXPECT_EQ(g.SubmenuMarks(0), (std::vector<bool>{true, false}));
        EXPECT_TRUE(g.p.Popups.empty());
        // Started again and again, a shown gauge stays shown.
        g.form.AnotherStart();
        EXPECT_TRUE(g.Main().Visible);
        EXPECT_TRUE(g.Shadow(0).Visible);
    }
}

}  // namespace
}  // namespace dialvane
