// The platform's events reach the gauge through App, each behind the guard.

#include <gtest/gtest.h>

#include "fake/started_gauge.h"
#include "shell/app.h"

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
    EXPECT_EQ(p.Windows[MainWindow].Pos, (TPoint{420, 310}));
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
    EXPECT_EQ(p.Popups, (std::vector<TPoint>{{470, 400}}));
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

TEST_F(AppEvents, NothingHappensBeforeTheGaugeExists) {
    App app(p.Parts());
    app.OnTrayMouse(TrayMouse::LeftDown);
    app.OnMenuItemClick(8);
    app.OnDialMouseDown(MouseButton::Left, p.Cursor);
    app.OnTimer(TimerId::Animation);
    app.OnAnotherStart();
    p.TrayReachable = false;
    app.OnTrayReachabilityChanged();
    app.FormDestroy();
    EXPECT_FALSE(p.Terminated);
    EXPECT_FALSE(p.Windows[MainWindow].Visible);
    EXPECT_TRUE(p.Foreground.empty());
    EXPECT_TRUE(p.WindowCalls.empty());
    EXPECT_TRUE(p.Popups.empty());
    EXPECT_TRUE(p.Messages.empty());
}

}  // namespace
}  // namespace dialvane
