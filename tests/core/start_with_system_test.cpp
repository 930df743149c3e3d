// The "Start with windows" command: what it starts, how, and what a failed
// start leaves behind.

#include <gtest/gtest.h>

#include "fake/started_gauge.h"
#include "shell/guard.h"
#include "shell/start_with_system_command.h"

namespace dialvane {
namespace {

using testing::StartedGauge;

// Choosing menu item 4 reads the registration, starts one sibling with the opposite state as its
// argument ("1" for on, "0" for off), and reads the registration again. The second reading sets
// the state and the check mark, while the result of the run chooses the message. The menu then
// opens again at its last place. The tests steer this path through the fake platform: RunKey holds
// the registration, SiblingOutcome the result, and OnSibling runs code during the wait.
TEST(StartWithSystem, ArgumentFollowsTheRegistrationAndVerbTheVersion) {
    struct Case {
        bool registered;
        // The limit lies between 61, which gives "open", and 62, which gives "runas". An unknown
        // version counts as below it.
        std::optional<int32_t> version;
        const char* verb;
        const char* argument;
    } cases[] = {
        {true, 62, "runas", "0"}, {false, 62, "runas", "1"},          {false, 61, "open", "1"},
        {true, 60, "open", "0"},  {false, std::nullopt, "open", "1"}, {false, 100, "runas", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.registered << " " << c.version.value_or(-1));
        StartedGauge g("", [&](testing::FakePlatform& p) {
            p.RunKey["Dialvane"] = c.registered;
            p.Version = c.version;
        });
        // The tray click opens the menu at the cursor, so this must be set first. The same point
        // is expected twice below: once for the click, once for the reopening.
        g.p.Cursor = {700, 800};
        g.form.TrayClicked(TrayMouse::LeftDown);
        g.form.ItemChosen(4);
        ASSERT_EQ(g.p.Siblings.size(), 1u);
        EXPECT_EQ(g.p.Siblings[0], (std::vector<std::string>{c.verb, c.argument, "Dialvane"}));
        // Success: the mark shows the new registration, no message, the menu
        // opens again.
        EXPECT_EQ(g.state.StartsWithSystem(), !c.registered);
        EXPECT_EQ(g.p.Menu[4].Checked, !c.registered);
        EXPECT_TRUE(g.p.Messages.empty());
        EXPECT_EQ(g.p.Popups, (std::vector<Point>{{700, 800}, {700, 800}}));
    }
}

TEST(StartWithSystem, TheRegistryDecidesNotTheMark) {
    StartedGauge g;
    // The gauge started unregistered, so its mark is off. Going by the mark would ask for "1";
    // reading the registration at the moment of choice asks for "0".
    g.p.RunKey["Dialvane"] = true;  // registered meanwhile by someone else
    g.form.ItemChosen(4);           // the mark goes on
    EXPECT_EQ(g.p.Siblings[0][1], "0");
    // The sibling removed the registration, and the mark shows that.
    EXPECT_FALSE(g.state.StartsWithSystem());
    EXPECT_FALSE(g.p.Menu[4].Checked);
}

// Whatever became of the sibling, the mark shows the registration read back
// afterwards, and only a failure is told.
TEST(StartWithSystem, TheOutcomeDecidesTheMessageAndTheReadBackTheMark) {
    using R = SiblingRun::Result;
    struct Case {
        const char* name;
        bool registeredBefore;
        SiblingRun outcome;
        // Empty leaves the registration as it was before the run.
        std::optional<bool> registeredBySibling;  // what the sibling leaves, if it changes it
        const char* message;                      // nullptr: none
        bool mark;
    } cases[] = {
        {"done: on", false, {R::Ended, 0}, true, nullptr, true},
        {"done: off", true, {R::Ended, 0}, false, nullptr, false},
        {"done, yet the system still switches it off", false, {R::Ended, 0}, false, nullptr, false},
        {"file not found",
         false,
         {R::NotStarted, 2},
         {},
         "The specified file was not found.",
         false},
        {"access denied",
         true,
         {R::NotStarted, 5},
         {},
         "The operating system denied access to the specified file",
         true},
        {"out of memory",
         false,
         {R::NotStarted, 0},
         {},
         "The operating system is out of memory or resources.",
         false},
        {"no library",
         false,
         {R::NotStarted, 32},
         {},
         "The specified dynamic-link library was not found.",
         false},
        {"an unlisted launch error", false, {R::NotStarted, 7}, {}, "", false},
        {"elevation declined, was off", false, {R::Declined, 0}, {}, nullptr, false},
        {"elevation declined, was on", true, {R::Declined, 0}, {}, nullptr, true},
        {"bad arguments", false, {R::Ended, 2}, {}, "exit 2", false},
        {"program missing", false, {R::Ended, 3}, {}, "exit 3", false},
        {"registry error on", false, {R::Ended, 4}, {}, "exit 4", false},
        {"registry error off", true, {R::Ended, 4}, {}, "exit 4", true},
        {"failed, yet registered", false, {R::Ended, 1}, true, "exit 1", true},
        {"did not end", false, {R::Unfinished, 0}, {}, "unfinished", false},
        {"did not end, yet registered", false, {R::Unfinished, 0}, true, "unfinished", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGauge g(
            "", [&](testing::FakePlatform& p) { p.RunKey["Dialvane"] = c.registeredBefore; });
        ASSERT_EQ(g.p.Menu[4].Checked, c.registeredBefore);
        g.p.SiblingOutcome = c.outcome;
        // The fake sibling must not carry out its argument here, so that the hook below is the one
        // place where the registration changes.
        g.p.SiblingChangesNothing = true;
        g.p.OnSibling = [&] {
            // This tests whether a value is present, not whether it is true: a row holding false
            // still switches the registration off.
            if (c.registeredBySibling) g.p.RunKey["Dialvane"] = *c.registeredBySibling;
        };
        g.form.DialReleased(MouseButton::Right, {10, 20 - MenuDrop});  // opens at (10, 20)
        // Forgets the opening just made, so that the last check counts the reopening alone.
        g.p.Popups.clear();
        g.form.ItemChosen(4);
        ASSERT_EQ(g.p.Siblings.size(), 1u);
        // The pointer is tested, not the text. The unlisted launch error has "" and still expects
        // one message, with an empty text; nullptr expects none.
        if (c.message) {
            ASSERT_EQ(g.p.Messages.size(), 1u);
            EXPECT_EQ(g.p.Messages[0],
                      (std::pair<std::string, std::string>{"Dialvane", c.message}));
        } else {
            EXPECT_TRUE(g.p.Messages.empty());
        }
        EXPECT_EQ(g.state.StartsWithSystem(), c.mark);
        EXPECT_EQ(g.p.Menu[4].Checked, c.mark);
        EXPECT_EQ(g.p.Popups, (std::vector<Point>{{10, 20}}));
    }
}

// After an elevation prompt or a message box the gauge is in the background:
// it comes to the front before the menu opens again.
TEST(StartWithSystem, TheGaugeComesToTheFrontBeforeTheMenuOpensAgain) {
    for (auto outcome :
         {SiblingRun{SiblingRun::Result::Ended, 0}, SiblingRun{SiblingRun::Result::Declined, 0},
          SiblingRun{SiblingRun::Result::Ended, 4}}) {
        SCOPED_TRACE(int(outcome.result));
        StartedGauge g;
        g.p.SiblingOutcome = outcome;
        std::vector<std::string> callsAtReopen;
        // The calls are copied at the moment the menu opens. Looking at them after the command
        // would not tell whether the gauge came forward before or after that.
        g.p.OnPopup = [&] { callsAtReopen = g.p.WindowCalls; };
        // Drops the calls made while the gauge started.
        g.p.WindowCalls.clear();
        g.form.ItemChosen(4);
        ASSERT_EQ(g.p.Popups.size(), 1u);
        EXPECT_EQ(callsAtReopen, (std::vector<std::string>{"foreground main"}));
    }
}

// The sibling's wait lets events in: a tick that comes meanwhile is handled
// and the command still ends as it should.
TEST(StartWithSystem, EventsDuringTheWaitAreHandled) {
    StartedGauge g;
    const int before = g.p.Timers[TimerId::Sampling].Starts;
    // The tick enters the form while ItemChosen is still running, so the command must not rely on
    // the form being untouched during the wait.
    g.p.OnSibling = [&] { g.form.SamplingTick(); };
    g.form.ItemChosen(4);
    // The tick starts the sampling timer again, so a higher count shows that it was handled.
    EXPECT_GT(g.p.Timers[TimerId::Sampling].Starts, before);
    EXPECT_TRUE(g.state.StartsWithSystem());
    EXPECT_TRUE(g.p.Messages.empty());
}

TEST(StartWithSystem, ARegistrationThatCannotBeReadBackIsShownAndCountsAsNone) {
    StartedGauge g;
    // The failure begins during the run, so the first reading still succeeds and only the reading
    // back throws. The command reports it and goes on to reopen the menu.
    g.p.OnSibling = [&] { g.p.RunKeyThrows = true; };
    g.form.ItemChosen(4);
    ASSERT_EQ(g.p.Messages.size(), 1u);
    EXPECT_EQ(g.p.Messages[0].second, "Invalid data type for 'Dialvane'");
    EXPECT_FALSE(g.state.StartsWithSystem());
    EXPECT_FALSE(g.p.Menu[4].Checked);
    EXPECT_EQ(g.p.Popups.size(), 1u);
}

// No value means that nothing is shown, while an empty text is still a message, as for launch
// error 33. A declined run ignores its code: 5 is silent there, but tells of denied access when
// the sibling was not started.
TEST(StartWithSystem, WhatARunTellsThePerson) {
    using R = SiblingRun::Result;
    testing::FakePlatform p;
    const std::pair<SiblingRun, std::optional<std::string>> table[] = {
        {{R::Ended, 0}, std::nullopt},
        {{R::Declined, 0}, std::nullopt},
        {{R::Declined, 5}, std::nullopt},
        {{R::NotStarted, 2}, "The specified file was not found."},
        {{R::NotStarted, 5}, "The operating system denied access to the specified file"},
        {{R::NotStarted, 33}, ""},
        {{R::Ended, 1}, "exit 1"},
        {{R::Ended, 4}, "exit 4"},
        {{R::Ended, -1}, "exit -1"},
        {{R::Unfinished, 0}, "unfinished"},
    };
    for (const auto& [run, text] : table) {
        SCOPED_TRACE(::testing::Message() << int(run.result) << " " << run.Code);
        EXPECT_EQ(SiblingRunMessage(run, p), text);
    }
}

TEST(StartWithSystem, UnreadableRegistrationEndsTheCommandWithTheMarkAsItWas) {
    StartedGauge g;
    g.p.RunKeyThrows = true;
    // Here the first reading already throws, so the command ends before a sibling starts or the
    // menu reopens. The one message appears with the call wrapped in Guarded.
    Guarded(g.p, "Dialvane", [&] { g.form.ItemChosen(4); });
    EXPECT_EQ(g.p.Messages.size(), 1u);
    EXPECT_TRUE(g.p.Siblings.empty());
    EXPECT_TRUE(g.p.Popups.empty());
    // Nothing was registered, so nothing is marked.
    EXPECT_FALSE(g.state.StartsWithSystem());
    EXPECT_FALSE(g.p.Menu[4].Checked);
}

TEST(StartWithSystem, MessageTableVerbatim) {
    // clang-format off
    const std::pair<int32_t, const char*> table[] = {
        {0,  "The operating system is out of memory or resources."},
        {2,  "The specified file was not found."},
        {3,  "The specified path was not found."},
        {5,  "The operating system denied access to the specified file"},
        {8,  "There was not enough memory to complete the operation."},
        {10, "Wrong Windows version"},
        {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)"},
        {12, "Application was designed for a different operating system"},
        {13, "Application was designed for MS-DOS 4.0"},
        {15, "Attempt to load a real-mode program"},
        {16, "Attempt to load a second instance of an application with non-readonly data segments."},
        {19, "Attempt to load a compressed application file."},
        {20, "Dynamic-link library (DLL) file failure."},
        {26, "A sharing violation occurred."},
        {27, "The filename association is incomplete or invalid."},
        {28, "The DDE transaction could not be completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not be completed because other DDE transactions were being processed."},
        {31, "There is no application associated with the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
    };
    // clang-format on
    int listed = 0;
    // The range runs past both ends of the table and through its gaps, such as 1 and 4, where the
    // expected text stays empty.
    for (int32_t num = -1; num <= 40; ++num) {
        std::string expected;
        for (const auto& [n, text] : table) {
            if (n == num) expected = text;
        }
        listed += !expected.empty();
        EXPECT_EQ(SetErrorMessage(num), expected) << num;
    }
    // Numbers are counted, not rows, so a row that repeats a number or lies outside the range
    // would leave the total short of the rows.
    EXPECT_EQ(listed, 20);
}

}  // namespace
}  // namespace dialvane
