// The "Start with windows" command: what it starts, how, and what a failed
// start leaves behind.

#include <gtest/gtest.h>

#include "fake/started_gauge.h"
#include "shell/guard.h"
#include "shell/start_with_system_command.h"

namespace dialvane {
namespace {

using testing::StartedGauge;

TEST(StartWithSystem, ArgumentFollowsTheRegistrationAndVerbTheVersion) {
    struct Case {
        bool registered;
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
        g.p.Cursor = {700, 800};
        g.form.TrayMessage(TrayMouse::LeftDown);
        g.form.Click_Popup(4);
        ASSERT_EQ(g.p.Siblings.size(), 1u);
        EXPECT_EQ(g.p.Siblings[0], (std::vector<std::string>{c.verb, c.argument, "Dialvane"}));
        // Success: the toggled mark stays, no message, the menu opens again.
        EXPECT_EQ(g.form.menu.Menu_Item[4].Flag, !c.registered);
        EXPECT_EQ(g.p.Menu[4].Checked, !c.registered);
        EXPECT_TRUE(g.p.Messages.empty());
        EXPECT_EQ(g.p.Popups, (std::vector<TPoint>{{700, 800}, {700, 800}}));
    }
}

TEST(StartWithSystem, TheRegistryDecidesNotTheMark) {
    StartedGauge g;
    g.p.RunKey["Dialvane"] = true;  // registered meanwhile by someone else
    g.form.Click_Popup(4);          // the mark goes on
    EXPECT_TRUE(g.form.menu.Menu_Item[4].Flag);
    EXPECT_EQ(g.p.Siblings[0][1], "0");
}

TEST(StartWithSystem, FailedLaunchShowsTheMessageAndSetsTheMarkBack) {
    struct Case {
        int32_t result;
        const char* text;
    } cases[] = {
        {2, "The specified file was not found."},
        {5, "The operating system denied access to the specified file"},
        {0, "The operating system is out of memory or resources."},
        {32, "The specified dynamic-link library was not found."},
        {7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        StartedGauge g;
        g.p.SiblingResult = c.result;
        g.form.menu.popupPoint = {10, 20};
        g.form.Click_Popup(4);
        ASSERT_EQ(g.p.Messages.size(), 1u);
        EXPECT_EQ(g.p.Messages[0], (std::pair<std::string, std::string>{"Dialvane", c.text}));
        EXPECT_FALSE(g.form.menu.Menu_Item[4].Flag);
        EXPECT_FALSE(g.p.Menu[4].Checked);
        EXPECT_EQ(g.p.Popups, (std::vector<TPoint>{{10, 20}}));
    }
}

TEST(StartWithSystem, UnreadableRegistrationEndsTheCommandWithTheMarkToggled) {
    StartedGauge g;
    g.p.RunKeyThrows = true;
    Guarded(g.p, "Dialvane", [&] { g.form.Click_Popup(4); });
    EXPECT_EQ(g.p.Messages.size(), 1u);
    EXPECT_TRUE(g.p.Siblings.empty());
    EXPECT_TRUE(g.p.Popups.empty());
    EXPECT_TRUE(g.form.menu.Menu_Item[4].Flag);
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
    for (int32_t num = -1; num <= 40; ++num) {
        std::string expected;
        for (const auto& [n, text] : table) {
            if (n == num) expected = text;
        }
        listed += !expected.empty();
        EXPECT_EQ(SetErrorMessage(num), expected) << num;
    }
    EXPECT_EQ(listed, 20);
}

}  // namespace
}  // namespace dialvane
