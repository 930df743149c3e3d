// The popup menu: its model after start-up, finding chosen captions, the
// submenus rebuilt on opening, and the dispatch of every entry.

#include "shell/menu.h"

#include <gtest/gtest.h>

#include "fake/started_gauge.h"
#include "shell/about.h"
#include "shell/guard.h"
#include "shell/menu_captions.h"

namespace dialvane {
namespace {

using testing::FakeMenuItem;
using testing::StartedGauge;

// Erases only the first '&' and returns a caption without one unchanged: "St&art with windows"
// becomes "Start with windows". The parameter is a copy, so the menu item the text came from keeps
// its marker.
std::string WithoutMarker(std::string caption) {
    if (const size_t at = caption.find('&'); at != caption.npos) caption.erase(at, 1);
    return caption;
}

// Collects the marks in item order, so that a submenu is compared with one vector and an item too
// many or too few fails along with a wrong mark.
std::vector<bool> Checks(const std::vector<FakeMenuItem>& items) {
    std::vector<bool> out;
    for (const auto& item : items) out.push_back(item.Checked);
    return out;
}

// The menu's captions in menu order, as the Windows program has them.
const std::vector<std::string> MenuCaptions = {"Visibility",
                                               "Format",
                                               "Transparency",
                                               "Show the Taskmanager",
                                               "Start with windows",
                                               "Always on top",
                                               "Default location",
                                               "Smooth pointing",
                                               "Exit",
                                               "About"};

// Every entry with its caption, its kind and its sub-items, in menu order.
TEST(MenuModel, FilledWithCaptionsFlagsAndSubItems) {
    StartedGauge g;
    const std::vector<std::string>& captions = MenuCaptions;
    // An assertion that ends the test, because the loops below index the rows 0 to 9 without
    // looking at the size again.
    ASSERT_EQ(g.p.Menu.size(), 10u);
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(WithoutMarker(g.p.Menu[row].Caption), captions[row]);
    }
    const std::vector<std::string> none, show = {"Show", "Hide"}, format = {"Small", "Large"},
                                         steps = {"0 %", "20%", "40%", "60%", "80%"};
    // One expected list per row. The rows without a submenu share the empty list, so a sub-item
    // that turns up at one of the rows 3 to 9 fails as well.
    const std::vector<std::string>* subItems[10] = {&show, &format, &steps, &none, &none,
                                                    &none, &none,   &none,  &none, &none};
    for (int row = 0; row < 10; ++row) {
        std::vector<std::string> seen;
        for (const FakeMenuItem& sub : g.p.Menu[row].Sub)
            seen.push_back(WithoutMarker(sub.Caption));
        EXPECT_EQ(seen, *subItems[row]) << row;
    }
    // Exactly the four toggles follow the state: each is turned on (the
    // defaults have smooth pointing only, and the first start stands on the
    // default location) and the check marks move with it.
    g.form.ItemChosen(StartWithSystemItem);
    g.form.ItemChosen(AlwaysOnTopItem);
    g.form.ItemChosen(SmoothPointingItem);
    // The start has rows 6 and 7 checked. The three choices turn 4 and 5 on and 7 off, which
    // leaves 4, 5 and 6; row 6 was not chosen and must have kept its mark.
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(g.p.Menu[row].Checked, row == 4 || row == 5 || row == 6) << row;
    }
    // Before the settings are read the marks are the defaults': shown,
    // small, no transparency, smooth.
    StartedGauge fresh;
    // The first two marks are compared for each submenu. That covers both items of rows 0 and 1,
    // and for row 2 the steps "0 %" and "20%".
    for (int item : {0, 1, 2}) {
        const std::vector<bool> marks = fresh.SubmenuMarks(item);
        EXPECT_TRUE(marks[0]) << item;
        EXPECT_FALSE(marks[1]) << item;
    }
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(fresh.p.Menu[row].Checked, row == 6 || row == 7) << row;
    // The last four characters tell every row apart, also with the Linux caption.
    for (const char* start : {"Start with windows", "Start at login"}) {
        // A copy of the table in which only row 4 changes. "Start with windows" ends in "dows" and
        // "Start at login" in "ogin", and neither may equal the ending of another row, such as
        // "ting" of "Smooth pointing". A new caption has to keep to this with both texts.
        std::vector<std::string> t = captions;
        t[4] = start;
        for (int row = 0; row < 10; ++row) EXPECT_EQ(MatchCaption(t, t[row], RowTailLength), row);
    }
}

// Only the end of a caption is compared, exactly and with its letter case. "Visi&bility" still
// ends in "lity" and finds row 0, whereas "Default locat&ion" ends in "&ion" instead of "tion" and
// gives -1. A text shorter than the tail, such as "xit" or the empty one, gives -1 too.
TEST(MenuModel, MatchesTheEndsOfCaptionsWithMarkersBeforeThem) {
    const std::vector<std::string>& m = MenuCaptions;
    struct Case {
        const char* caption;
        int row;
    } rows[] = {
        {"&Visibility", 0}, {"Visi&bility", 0},      {"Show the &Taskmanager", 3},
        {"&Exit", 8},       {"E&xit", -1},           {"Default locat&ion", -1},
        {"exit", -1},       {"Always on top", 5},    {"xit", -1},
        {"", -1},           {"Smooth &pointing", 7},
    };
    for (const auto& c : rows)
        EXPECT_EQ(MatchCaption(m, c.caption, RowTailLength), c.row) << c.caption;

    // Sub-items are matched by their last three characters, which is the whole of "0 %" or "80%",
    // so a marker there fits only in front. "&80%" ends in "80%" and gives 4, but "8&0%" ends in
    // "&0%" and gives -1. Likewise "L&arge" keeps its "rge", while "Lar&ge" ends in "&ge".
    const std::vector<std::string> subItems[3] = {
        {"Show", "Hide"}, {"Small", "Large"}, {"0 %", "20%", "40%", "60%", "80%"}};
    struct SubCase {
        int row;
        const char* caption;
        int k;
    } subs[] = {
        {2, "&0 %", 0},  {2, "0 %", 0},    {2, "&80%", 4},    {2, "8&0%", -1},  {0, "S&how", 0},
        {0, "&Hide", 1}, {1, "L&arge", 1}, {1, "Lar&ge", -1}, {1, "SMALL", -1}, {0, "", -1},
    };
    // Each caption is looked up only among the sub-items of its own row, so the result is a
    // position in that submenu and not in the menu.
    for (const auto& c : subs) {
        EXPECT_EQ(MatchCaption(subItems[c.row], c.caption, SubItemTailLength), c.k) << c.caption;
    }
}

// Every entry of every level gets a letter of its own, where the matching
// of a chosen caption does not read.
TEST(MenuModel, EveryEntryGetsALetterOfItsOwn) {
    using V = std::vector<std::string>;
    // Letters are given out in table order, and the first one that is still free and leaves the
    // tail whole is taken. In the first case S and t are gone by the time "Start with windows" is
    // reached, so it gets "St&art"; that takes the a from "Always on top", which becomes
    // "A&lways". "About" has only A and b in front of its last four characters or at their start,
    // and gets "A&bout".
    const struct {
        V captions;
        size_t tail;
        V marked;
    } cases[] = {
        {{"Visibility", "Format", "Transparency", "Show the Taskmanager", "Start with windows",
          "Always on top", "Default location", "Smooth pointing", "Exit", "About"},
         RowTailLength,
         {"&Visibility", "&Format", "&Transparency", "&Show the Taskmanager", "St&art with windows",
          "A&lways on top", "&Default location", "S&mooth pointing", "&Exit", "A&bout"}},
        {{"Start at login", "Show"}, RowTailLength, {"&Start at login", "Show"}},
        {{"Show", "Hide"}, SubItemTailLength, {"&Show", "&Hide"}},
        {{"Small", "Large"}, SubItemTailLength, {"&Small", "&Large"}},
        {{"0 %", "20%", "40%", "60%", "80%"},
         SubItemTailLength,
         {"&0 %", "&20%", "&40%", "&60%", "&80%"}},
        // Letter case does not count; a caption with no free letter stays.
        {{"Ab", "aX", "a"}, 1, {"&Ab", "a&X", "a"}},
        {{"Exit", "Exit"}, RowTailLength, {"&Exit", "Exit"}},
        {{"é top", ""}, 1, {"é &top", ""}},
    };
    // The trace names a case by its first caption, so each case needs at least one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captions[0]);
        EXPECT_EQ(WithMenuLetters(c.captions, c.tail), c.marked);
    }
    // Both platforms' captions: each marked caption still finds its row.
    for (const char* start : {"Start with windows", "Start at login"}) {
        V captions = cases[0].captions;
        captions[4] = start;
        // The marked captions are looked up in the unmarked table, as happens when a window system
        // hands a marked caption back. This holds the two functions together: if one used another
        // tail length than the other, a marker could land where the matching reads.
        const V marked = WithMenuLetters(captions, RowTailLength);
        for (int row = 0; row < 10; ++row) {
            EXPECT_NE(marked[row].find('&'), std::string::npos) << marked[row];
            EXPECT_EQ(MatchCaption(captions, marked[row], RowTailLength), row) << marked[row];
        }
    }
}

// One start of the gauge. The file text and the registration are what the start finds; the
// remaining fields are what state and menu must show afterwards, and the registration is compared
// again as well.
struct ModelCase {
    const char* name;
    const char* file;  // empty: first start
    bool registered;
    bool onTop, defaultLocation, smooth;
    // The format is 0 or 1 and the step 0 to 4, both being positions in their submenus.
    int format, step;
};

TEST(MenuAfterStartup, FollowsTheSettings) {
    // The settings text holds one value a line: format, step, on-top text, two numbers for the
    // position, smooth pointing. "1, 3, 1, 400, 300, FALSE" therefore expects format 1, step 3, on
    // top, away from the default location and no smooth pointing. Of the on-top texts "0" means
    // off, and "yes" counts as on just as "1" does.
    const ModelCase cases[] = {
        {"first start", "", false, false, true, true, 0, 0},
        {"registered", "", true, false, true, true, 0, 0},
        {"all set", "1\r\n3\r\n1\r\n400\r\n300\r\nFALSE\r\n", false, true, false, false, 1, 3},
        {"on top by any text", "0\r\n4\r\nyes\r\n-5\r\n5\r\nTRUE\r\n", true, true, true, true, 0,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The registration is planted through the callback because the start already builds the
        // menu; set on the finished gauge, it would come too late for the check mark of row 4.
        StartedGauge g(c.file,
                       [&](testing::FakePlatform& p) { p.RunKey["Dialvane"] = c.registered; });
        ASSERT_TRUE(g.started);
        const GaugeState& state = g.state;
        // The expected mark of each row. Rows 0 to 3, 8 and 9 open a submenu or run a command and
        // carry no mark, whatever the settings say.
        const std::vector<bool> flags = {
            false,    false, false, false, c.registered, c.onTop, c.defaultLocation,
            c.smooth, false, false};
        // The state is compared before the menu, so a failure tells settings that were read
        // wrongly from a menu that does not follow them.
        EXPECT_EQ(state.StartsWithSystem(), c.registered);
        EXPECT_EQ(state.OnTopText(), c.onTop);
        EXPECT_EQ(state.AtDefault(), c.defaultLocation);
        EXPECT_EQ(state.SmoothPointing(), c.smooth);
        EXPECT_TRUE(state.Shown());
        EXPECT_EQ(state.Format(), c.format);
        EXPECT_EQ(state.Step(), c.step);

        // The built menu: one item per row with its mark, "Default location"
        // enabled exactly when unchecked, every submenu marked from the state.
        const auto& menu = g.p.Menu;
        ASSERT_EQ(menu.size(), 10u);
        for (int row = 0; row < 10; ++row) EXPECT_EQ(menu[row].Checked, flags[row]) << row;
        EXPECT_EQ(Checks(menu[0].Sub), (std::vector<bool>{true, false}));
        EXPECT_EQ(menu[6].Enabled, !c.defaultLocation);
        EXPECT_EQ(Checks(menu[1].Sub), (std::vector<bool>{c.format == 0, c.format == 1}));
        EXPECT_EQ(Checks(menu[2].Sub), (std::vector<bool>{c.step == 0, c.step == 1, c.step == 2,
                                                          c.step == 3, c.step == 4}));
        EXPECT_TRUE(menu[3].Sub.empty());
    }
}

// An error while reading the registration must not end the start. It costs one message and leaves
// the entry unchecked, and the rest of the start still has to happen, which the full menu and the
// running sampling timer show.
TEST(MenuAfterStartup, UnreadableRegistrationIsShownAndCountsAsNone) {
    StartedGauge g("", [](testing::FakePlatform& p) { p.RunKeyThrows = true; });
    ASSERT_TRUE(g.started);
    ASSERT_EQ(g.p.Messages.size(), 1u);
    EXPECT_EQ(g.p.Messages[0].first, "Dialvane");
    EXPECT_FALSE(g.state.StartsWithSystem());
    EXPECT_EQ(g.p.Menu.size(), 10u);
    EXPECT_TRUE(g.p.Timers[TimerId::Sampling].Enabled);
}

TEST(MenuOpening, RebuildsTheSubmenuFromTheTable) {
    StartedGauge g("0\r\n3\r\n0\r\n100\r\n100\r\nTRUE\r\n");
    g.form.ItemChosen(2);
    const auto& sub = g.p.Menu[2].Sub;
    ASSERT_EQ(sub.size(), 5u);
    // The second line of the settings is step 3, so the fourth of the five marks is set.
    EXPECT_EQ(Checks(sub), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(sub[0].Caption, "&0 %");
    // A sub-item chosen now is one of this row's.
    g.form.SubItemChosen(2, 1);
    // Step 3 is in force and step 1 was chosen, so there is a change to fade to. The running job
    // is the proof that the sub-item was found.
    EXPECT_EQ(g.RunningJob(), Job::Transparency);
    // Opening changes no mark of the entry itself.
    EXPECT_FALSE(g.p.Menu[2].Checked);

    // "Hide" chosen, then "Visibility" opened again: "Hide" is checked.
    g.Choose(0, 1);
    // The mark is looked at after the entry has been opened again, since it is the opening that
    // takes the marks from the state.
    g.form.ItemChosen(0);
    EXPECT_EQ(Checks(g.p.Menu[0].Sub), (std::vector<bool>{false, true}));
}

// Whether "Hide" is enabled is worked out when the menu is built and again when "Visibility" is
// opened. Setting the fake's field alone leaves the menu as it is, so each change below is
// followed by an opening. "Show" stays enabled without a tray icon.
TEST(MenuOpening, HideIsOfferedOnlyWhileTheTrayIconCanBeReached) {
    StartedGauge g("", [](testing::FakePlatform& p) { p.TrayReachable = false; });
    EXPECT_FALSE(g.p.Menu[0].Sub[1].Enabled);
    EXPECT_TRUE(g.p.Menu[0].Sub[0].Enabled);
    g.p.TrayReachable = true;
    g.form.ItemChosen(0);
    EXPECT_TRUE(g.p.Menu[0].Sub[1].Enabled);
    g.p.TrayReachable = false;
    g.form.ItemChosen(0);
    EXPECT_FALSE(g.p.Menu[0].Sub[1].Enabled);
    // Other submenus are not affected.
    for (const auto& item : g.p.Menu[1].Sub) EXPECT_TRUE(item.Enabled);
}

// A choice arrives as an index, but the row is found by the caption which that item has at the
// moment. The test therefore rewrites captions in the fake's menu: item 5 still works as "&Always
// on top", and item 8 does nothing as "E&xit" although its index has not changed.
TEST(MenuOpening, CaptionsWithMarkersAreStillFound) {
    StartedGauge g;
    g.p.Menu[5].Caption = "&Always on top";
    g.form.ItemChosen(5);
    EXPECT_TRUE(g.state.OnTopText());
    EXPECT_TRUE(g.p.Menu[5].Checked);

    // A marker inside the last four characters matches no row: nothing happens.
    g.p.Menu[8].Caption = "E&xit";
    g.form.ItemChosen(8);
    EXPECT_FALSE(g.p.Terminated);

    g.form.ItemChosen(2);
    g.p.Menu[2].Sub[4].Caption = "&80%";
    g.form.SubItemChosen(2, 4);
    // Enough ticks for the fade to run out before the stored step is read.
    g.Ticks(60);
    EXPECT_EQ(g.state.Values().Step, 4);
}

// Each entry is chosen on a gauge of its own, so no effect carries over to the next case. The
// entry's own check runs first, then the checks common to all.
TEST(MenuDispatch, EveryTopLevelEntry) {
    struct Case {
        int item;
        std::function<void(StartedGauge&)> check;
    };
    // The seven commands come first. The last three entries only open a submenu, and their checks
    // show that opening writes nothing, starts no job and leaves the animation timer off.
    const Case cases[] = {
        {3,
         [](StartedGauge& g) {
             EXPECT_EQ(g.p.TaskManagerStarts, 1);
             EXPECT_TRUE(g.p.Messages.empty());
         }},
        {4, [](StartedGauge& g) { EXPECT_EQ(g.p.Siblings.size(), 1u); }},
        {5,
         [](StartedGauge& g) {
             EXPECT_EQ(g.state.Values().OnTopText, "1");
             EXPECT_TRUE(g.Main().Topmost);
         }},
        {6,
         [](StartedGauge& g) {
             // No tick has run yet: the entry is checked and disabled from the moment of the
             // choice, not from the end of the glide.
             EXPECT_EQ(g.RunningJob(), Job::Glide);
             EXPECT_TRUE(g.p.Timers[TimerId::Animation].Enabled);
             EXPECT_FALSE(g.p.Menu[6].Enabled);
             EXPECT_TRUE(g.p.Menu[6].Checked);
         }},
        {7, [](StartedGauge& g) { EXPECT_FALSE(g.state.Values().SmoothPointing); }},
        {8, [](StartedGauge& g) { EXPECT_TRUE(g.p.Terminated); }},
        {9,
         [](StartedGauge& g) {
             // Ends the check if there is no message, as the lines below read the first one.
             ASSERT_EQ(g.p.Messages.size(), 1u);
             EXPECT_EQ(g.p.Messages[0].first, "Dialvane gauge v2.0.0.0");
             // The title also heads the text: a window system may cut it short.
             EXPECT_EQ(g.p.Messages[0].second,
                       std::string("Dialvane gauge v2.0.0.0\r\n\r\n") + AboutText);
             // The icons are recorded in step with the messages, so the same index belongs to the
             // same message.
             EXPECT_EQ(g.p.MessageIcons[0], MessageIcon::Warning);
         }},
        {0, [](StartedGauge& g) { EXPECT_EQ(g.p.Writes.size(), 0u); }},
        {1, [](StartedGauge& g) { EXPECT_EQ(g.RunningJob(), std::nullopt); }},
        {2, [](StartedGauge& g) { EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The position 300, 300 is away from the default location, which entry 6 needs: at the
        // default location it would be disabled and have nowhere to glide.
        StartedGauge g("0\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
        // "Exit" only sets a flag in the fake, so the gauge goes on and the common checks below
        // hold for entry 8 too.
        g.form.ItemChosen(c.item);
        c.check(g);
        // Guards the other nine entries against starting the task manager by a mix-up of rows.
        EXPECT_EQ(g.p.TaskManagerStarts, c.item == 3 ? 1 : 0);
        // The entry is the one last opened: "Hide" chosen next hides only
        // when it was "Visibility".
        g.form.SubItemChosen(0, 1);
        EXPECT_EQ(g.state.Shown(), c.item != 0);
    }
}

TEST(MenuOpening, TheTaskManagerEntryTellsWhatItStartsNow) {
    StartedGauge g("0\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
    EXPECT_EQ(g.p.Menu[3].Tip, "Starts a monitor");
    // The monitor was removed since: the next opening says so.
    g.p.TaskManagerFound = false;
    // Releasing the right button opens the menu, and with that the tip is asked for anew. Clearing
    // the flag above does not touch the tip that was set at the start.
    g.form.DialReleased(MouseButton::Right, {10, 10});
    EXPECT_EQ(g.p.Menu[3].Tip, "");
    for (int item : {0, 1, 2, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(g.p.Menu[item].Tip, "") << item;
}

TEST(MenuDispatch, TaskManagerThatCannotBeStartedIsSaid) {
    StartedGauge g("0\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
    g.p.TaskManagerFound = false;
    g.form.ItemChosen(3);
    // The fake counts attempts, so a start that fails is counted as well.
    EXPECT_EQ(g.p.TaskManagerStarts, 1);
    ASSERT_EQ(g.p.Messages.size(), 1u);
    EXPECT_EQ(g.p.Messages[0].first, "Dialvane");
    EXPECT_EQ(g.p.Messages[0].second, NoTaskManagerMessage);
    EXPECT_EQ(g.p.MessageIcons[0], MessageIcon::None);
}

TEST(MenuDispatch, ATaskManagerThatEndsAtOnceIsSaidWithHowItEnded) {
    // The two numbers are the exit status and the signal. {1, 0} is a program that ended by itself
    // with status 1, {0, 11} one that was ended by signal 11, and the message words the two
    // differently.
    const std::pair<ProgramEnd, const char*> cases[] = {
        {{"The terminal xterm", {1, 0}},
         "The terminal xterm ended with an error as soon as it was started (exit status 1), so "
         "the running processes could not be shown."},
        {{"Conky", {0, 11}},
         "Conky ended with an error as soon as it was started (it was ended by signal 11), so "
         "the running processes could not be shown."},
    };
    for (const auto& [end, text] : cases) {
        StartedGauge g("0\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
        g.form.TaskManagerFailed(end);
        ASSERT_EQ(g.p.Messages.size(), 1u);
        EXPECT_EQ(g.p.Messages[0].first, "Dialvane");
        EXPECT_EQ(g.p.Messages[0].second, text);
    }
}

TEST(MenuDispatch, SubItemsGoToTheirRowsCommand) {
    StartedGauge g("0\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
    g.Choose(0, 1);
    EXPECT_FALSE(g.Main().Visible);
    g.Choose(0, 0);
    EXPECT_TRUE(g.Main().Visible);
    g.Choose(1, 1);
    EXPECT_EQ(g.RunningJob(), Job::Format);
    // The new format and its mark are there at once, while the job is still running.
    EXPECT_EQ(g.state.Values().Format, 1);
    EXPECT_EQ(g.SubmenuMarks(1), (std::vector<bool>{false, true}));
    // Gives the format change time to run out before the fade is started.
    g.Ticks(106);
    g.Choose(2, 2);
    EXPECT_EQ(g.RunningJob(), Job::Transparency);
    EXPECT_EQ(g.p.Timers[TimerId::Animation].Interval, 9u);
    // A sub-item whose row was not the last one opened finds nothing there:
    // the fade to 40 % goes on to its end.
    g.form.ItemChosen(3);
    // Entry 3 was opened last and has no submenu, so there is no sub-item 1 to find. Had it been
    // looked up in row 2, the fade would end at step 1, which is 20 %, instead of step 2.
    g.form.SubItemChosen(2, 1);
    g.Ticks(60);
    EXPECT_EQ(g.SubmenuMarks(2), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(g.state.Step(), 2);
}

TEST(MenuCommands, TogglesSaveAndReachEveryShadowInUse) {
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        StartedGauge g(std::to_string(format) + "\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
        // Format 0 uses three of the seven shadows and format 1 all of them. The loops go over all
        // seven, so that with format 0 the four unused ones are seen to be left alone.
        const int shades = format == 0 ? 3 : 7;
        g.form.ItemChosen(5);
        EXPECT_EQ(g.SettingsText(),
                  std::to_string(format) + "\r\n0\r\n1\r\n300\r\n300\r\nTRUE\r\n");
        for (int i = 0; i < 7; ++i) EXPECT_EQ(g.Shadow(i).Topmost, i < shades) << i;
        // Shadows first, the main window last.
        EXPECT_EQ(g.p.WindowCalls.back(), "topmost main");
        // The call before the last must be for the highest shadow in use: "topmost SF2" for format
        // 0 and "topmost SF6" for format 1.
        EXPECT_EQ(g.p.WindowCalls[g.p.WindowCalls.size() - 2],
                  "topmost SF" + std::to_string(shades - 1));
        g.form.ItemChosen(5);
        EXPECT_EQ(g.SettingsText(),
                  std::to_string(format) + "\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
        for (int i = 0; i < 7; ++i) EXPECT_FALSE(g.Shadow(i).Topmost) << i;
        EXPECT_FALSE(g.Main().Topmost);

        g.form.ItemChosen(7);
        EXPECT_FALSE(g.state.Values().SmoothPointing);
        // "FALSE" and its line end are seven characters, so this is the last line of the settings
        // and the other five are not compared.
        EXPECT_EQ(g.SettingsText().substr(g.SettingsText().size() - 7), "FALSE\r\n");
        g.form.ItemChosen(7);
        EXPECT_TRUE(g.state.Values().SmoothPointing);
    }
}

// The menu's own check marks may be out of step (a platform that toggles
// them itself): a toggle decides from the state, and the marks follow it.
TEST(MenuCommands, TogglesDecideFromTheStateNotTheMenusMark) {
    StartedGauge g("0\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
    // Both marks are set to the opposite of the state, which is not on top and smooth. A toggle
    // that went by the mark would switch row 5 off and row 7 on and so leave the state as it was;
    // going by the state, both values change.
    g.p.Menu[5].Checked = true;
    g.p.Menu[7].Checked = false;
    g.form.ItemChosen(5);
    g.form.ItemChosen(7);
    EXPECT_TRUE(g.state.OnTopText());
    EXPECT_TRUE(g.Main().Topmost);
    EXPECT_FALSE(g.state.SmoothPointing());
    EXPECT_EQ(g.SettingsText(), "0\r\n0\r\n1\r\n300\r\n300\r\nFALSE\r\n");
    EXPECT_TRUE(g.p.Menu[5].Checked);
    EXPECT_FALSE(g.p.Menu[7].Checked);
}

TEST(MenuCommands, ARefusedSaveIsShownAndTheChangeStays) {
    StartedGauge g("0\r\n0\r\n0\r\n300\r\n300\r\nTRUE\r\n");
    g.p.ReadOnly.insert(testing::kIniFile);
    // The read-only file makes the save fail inside the choice. Guarded turns that failure into
    // the message counted below, so the test can go on to look at the state and the window.
    Guarded(g.p, "Dialvane", [&] { g.form.ItemChosen(5); });
    ASSERT_EQ(g.p.Messages.size(), 1u);
    EXPECT_EQ(g.state.Values().OnTopText, "1");
    EXPECT_TRUE(g.Main().Topmost);
}

TEST(About, CaptionIsDescriptionAndVersion) {
    testing::FakePlatform p;
    EXPECT_EQ(AboutCaption(p), "Dialvane gauge v2.0.0.0");
    p.VersionStrings.erase("FileDescription");
    EXPECT_EQ(AboutCaption(p), " v2.0.0.0");
    p.VersionStrings.clear();
    EXPECT_EQ(AboutCaption(p), " v");
    // Paragraphs apart by an empty line, no web address.
    const std::string text = AboutText;
    EXPECT_NE(text.find("\r\n\r\n"), std::string::npos);
    EXPECT_EQ(text.find("http"), std::string::npos);
    EXPECT_EQ(text.find("www"), std::string::npos);
}

}  // namespace
}  // namespace dialvane
