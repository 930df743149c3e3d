// The platform's events reach the gauge through App, each behind the guard.

#include <gtest/gtest.h>

#include "fake/started_gauge.h"
#include "shell/app.h"
#include "shell/gauge_controller.h"

namespace dialvane {
namespace {

class AppEvents : public ::testing::Test {
  protected:
    AppEvents() {
        testing::UsePlainFaces(p);
        p.Snapshots.push_back({{"System Idle Process", 0, {}, {}, {}}});
        p.Dirs.insert("C:\\Users\\u\\AppData\\Local\\Dialvane");
        p.Files[testing::kIniFile] = "0\r\n0\r\n0\r\n400\r\n300\r\nTRUE\r\n";
    }
    testing::FakePlatform p;
};

TEST_F(AppEvents, EachEventReachesItsHandler) {
    App app(p.Parts());
    ASSERT_TRUE(app.Start());
    p.Windows[MainWindow].Visible = true;

    app.OnTrayMouse(TrayMouse::RightDown);
    EXPECT_FALSE(p.Windows[MainWindow].Visible);
    app.OnMenuItemClick(0);
    app.OnSubItemClick(0, 0);
    EXPECT_TRUE(p.Windows[MainWindow].Visible);

    p.Cursor = {450, 350};
    app.OnDialMouseDown(MouseButton::Left, p.Cursor);
    EXPECT_TRUE(p.Timers[TimerId::Animation].Enabled);
    p.Cursor = {470, 360};
    app.OnTimer(TimerId::Animation);
    EXPECT_EQ(p.Windows[MainWindow].Pos, (Point{420, 310}));
    app.OnDialMouseUp(MouseButton::Left, p.Cursor);
    EXPECT_EQ(p.Files[testing::kIniFile], "0\r\n0\r\n0\r\n420\r\n310\r\nTRUE\r\n");
    app.OnDialMouseDown(MouseButton::Left, p.Cursor);
    p.Cursor = {480, 380};
    app.OnTimer(TimerId::Animation);
    app.OnDialMouseLost();
    EXPECT_FALSE(p.Timers[TimerId::Animation].Enabled);
    EXPECT_EQ(p.Files[testing::kIniFile], "0\r\n0\r\n0\r\n430\r\n330\r\nTRUE\r\n");
    p.Cursor = {470, 360};

    app.OnTrayMouse(TrayMouse::RightDown);
    EXPECT_FALSE(p.Windows[MainWindow].Visible);
    app.OnAnotherStart();
    EXPECT_TRUE(p.Windows[MainWindow].Visible);

    app.OnDialMouseUp(MouseButton::Right, p.Cursor);
    EXPECT_EQ(p.Popups, (std::vector<Point>{{470, 400}}));
    app.OnMenuItemClick(9);
    ASSERT_EQ(p.Messages.size(), 1u);
    EXPECT_EQ(p.MessageIcons[0], MessageIcon::Warning);

    // Hidden, then the tray goes: shown again.
    app.OnTrayMouse(TrayMouse::RightDown);
    ASSERT_FALSE(p.Windows[MainWindow].Visible);
    p.TrayReachable = false;
    app.OnTrayReachabilityChanged();
    EXPECT_TRUE(p.Windows[MainWindow].Visible);
}

TEST_F(AppEvents, AnErrorIsShownUnderTheTitleAndTheProgramGoesOn) {
    App app(p.Parts());
    ASSERT_TRUE(app.Start());
    p.ReadOnly.insert(testing::kIniFile);
    app.OnMenuItemClick(5);
    ASSERT_EQ(p.Messages.size(), 1u);
    EXPECT_EQ(p.Messages[0].first, "Dialvane");
    EXPECT_TRUE(p.Windows[MainWindow].Topmost);  // the change stays in force

    p.RunKeyThrows = true;
    app.OnMenuItemClick(4);
    EXPECT_EQ(p.Messages.size(), 2u);
    EXPECT_TRUE(p.Siblings.empty());
}

// A settings file that refuses saves, and the display scale switched back and
// forth while a box is open: the gauge keeps one box and goes on.
TEST_F(AppEvents, ARefusedSaveOpensOneBoxHoweverOftenTheScaleChanges) {
    App app(p.Parts());
    ASSERT_TRUE(app.Start());
    p.ReadOnly.insert(testing::kIniFile);
    const auto scaleStorm = [&] {
        for (int i = 0; i < 200; ++i) {
            p.Scale = i % 2 ? 1.5 : 1.0;
            app.OnScaleChanged();
        }
    };
    p.WhileMessageOpen = [&] {
        p.WhileMessageOpen = {};
        scaleStorm();
    };
    p.Scale = 2.0;
    app.OnScaleChanged();
    EXPECT_EQ(p.Messages.size(), 1u);
    EXPECT_EQ(p.MostOpenMessages, 1);
    // The same storm with no box open: the refused file is not tried on
    // every change, so no box follows another.
    scaleStorm();
    EXPECT_EQ(p.Messages.size(), 1u);
    EXPECT_EQ(p.Windows[MainWindow].Width, 225);  // the gauge follows the scale

    // A change a person makes tries again, and says so again.
    app.OnMenuItemClick(5);
    EXPECT_EQ(p.Messages.size(), 2u);
    // Once the file takes saves, the next one writes everything kept meanwhile.
    p.ReadOnly.clear();
    app.OnMenuItemClick(7);
    // On top, smoothing off, and the place where the hub stays at 150 %.
    EXPECT_EQ(p.Files[testing::kIniFile].substr(0, 9), "0\r\n0\r\n1\r\n");
    EXPECT_EQ(p.Files[testing::kIniFile].find("400\r\n300"), std::string::npos);
    const auto before = p.Files[testing::kIniFile];
    p.Scale = 1.0;
    app.OnScaleChanged();
    EXPECT_NE(p.Files[testing::kIniFile], before);  // changes of its own are saved again
}

// The task manager's early end arrives later, maybe while another box is
// open: it waits for that box instead of opening one inside it.
TEST_F(AppEvents, ATaskManagersEarlyEndWaitsForTheOpenBox) {
    App app(p.Parts());
    ASSERT_TRUE(app.Start());
    p.ReadOnly.insert(testing::kIniFile);
    p.WhileMessageOpen = [&] {
        p.WhileMessageOpen = {};
        app.OnTaskManagerFailed({"The terminal xterm", {1, 0}});
        EXPECT_EQ(p.Messages.size(), 1u);
    };
    app.OnMenuItemClick(5);
    ASSERT_EQ(p.Messages.size(), 2u);
    EXPECT_EQ(p.MostOpenMessages, 1);
    EXPECT_EQ(p.Messages[1].second, TaskManagerFailedMessage({"The terminal xterm", {1, 0}}));
}

TEST_F(AppEvents, NothingHappensBeforeTheGaugeExists) {
    App app(p.Parts());
    app.OnTrayMouse(TrayMouse::LeftDown);
    app.OnMenuItemClick(8);
    app.OnDialMouseDown(MouseButton::Left, p.Cursor);
    app.OnTimer(TimerId::Animation);
    app.OnAnotherStart();
    p.TrayReachable = false;
    app.OnTrayReachabilityChanged();
    app.OnTaskManagerFailed({"Conky", {1, 0}});
    app.Close();
    EXPECT_FALSE(p.Terminated);
    EXPECT_FALSE(p.Windows[MainWindow].Visible);
    EXPECT_TRUE(p.Foreground.empty());
    EXPECT_TRUE(p.WindowCalls.empty());
    EXPECT_TRUE(p.Popups.empty());
    EXPECT_TRUE(p.Messages.empty());
}

}  // namespace
}  // namespace dialvane
