// The work area from sway's workspace list, the tray click's point and the
// menu kept inside the work area.

#include "qt/sway_work_area.h"

#include <gtest/gtest.h>

#include "qt/qt_popup_menu.h"
#include "qt/tray_click.h"

namespace dialvane {
namespace {

// As sway 1.7 answers GET_WORKSPACES with a bar of 30 at the top of the
// first output, a second output beside it and a hidden workspace.
constexpr std::string_view Reply = R"([
 {"id": 4, "type": "workspace", "rect": {"x": 0, "y": 30, "width": 1920, "height": 1050},
  "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0}, "name": "1", "nodes": [],
  "focused": true, "visible": true, "output": "HEADLESS-1"},
 {"id": 5, "type": "workspace", "rect": {"x": 1920, "y": 0, "width": 1280, "height": 990},
  "name": "2", "focused": false, "visible": true, "output": "HEADLESS-2"},
 {"id": 6, "type": "workspace", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
  "name": "3", "focused": false, "visible": false, "output": "HEADLESS-1"}
])";

// Sizes become edges: 30 + 1050 gives the bottom 1080, and 1920 + 1280 the right edge 3200. The
// third workspace is not visible and drops out.
TEST(SwayWorkAreaTest, TheVisibleWorkspacesRects) {
    EXPECT_EQ(VisibleWorkspaceRects(Reply),
              (std::vector<Rect>{{0, 30, 1920, 1080}, {1920, 0, 3200, 990}}));
}

// Broken JSON, a missing rect, a number given as text, a zero width, a value too large for an int
// and a fraction each yield an empty list, not a partly filled rect.
TEST(SwayWorkAreaTest, NothingFromWhatIsNoWorkspaceList) {
    for (std::string_view bad :
         {"", "{}", "[", "not json", R"([{"visible": true}])",
          R"([{"visible": true, "rect": {"x": "0", "y": 0, "width": 9, "height": 9}}])",
          R"([{"visible": true, "rect": {"x": 0, "y": 0, "width": 0, "height": 9}}])",
          R"([{"visible": true, "rect": {"x": 1e300, "y": 0, "width": 9, "height": 9}}])",
          R"([{"visible": true, "rect": {"x": 0.5, "y": 0, "width": 9, "height": 9}}])"}) {
        EXPECT_TRUE(VisibleWorkspaceRects(bad).empty()) << bad;
    }
}

TEST(SwayWorkAreaTest, TheWorkspaceOverlappingTheScreenMost) {
    const std::vector<Rect> rects = VisibleWorkspaceRects(Reply);
    EXPECT_EQ(WorkAreaOn({0, 0, 1920, 1080}, rects), (Rect{0, 30, 1920, 1080}));
    // The screen is 1024 high but its workspace ends at 990, which leaves a strip of 34 for a
    // panel.
    EXPECT_EQ(WorkAreaOn({1920, 0, 3200, 1024}, rects), (Rect{1920, 0, 3200, 990}));
    // Clipped to the screen, however the rects lie.
    EXPECT_EQ(WorkAreaOn({0, 0, 1000, 1000}, rects), (Rect{0, 30, 1000, 1000}));
    // A screen that no workspace touches has no answer, rather than an empty rect.
    EXPECT_FALSE(WorkAreaOn({5000, 0, 6000, 1000}, rects));
    EXPECT_FALSE(WorkAreaOn({0, 0, 1920, 1080}, {}));
}

// Neither an empty socket path nor one that does not exist is an error; both give no rects.
TEST(SwayWorkAreaTest, OffSwayNothingIsAsked) {
    SwayWorkAreas none("");
    EXPECT_TRUE(none.Rects().empty());
    SwayWorkAreas missing("/nonexistent/sway.sock");
    EXPECT_TRUE(missing.Rects().empty());
}

// The first rect is the whole screen and the second its work area; the strip between them is the
// panel, here 30 high.
const ScreenArea TopBar{{0, 0, 1920, 1080}, {0, 30, 1920, 1080}};
const ScreenArea BottomBar{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}};
const ScreenArea NoBar{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};

// Such a point is inside the screen but outside its work area, as y 1065 is between 1050 and 1080,
// and it comes back unchanged.
TEST(TrayClickTest, APointOnAPanelIsWhereTheMenuOpens) {
    EXPECT_EQ(TrayMenuPoint({1900, 1065}, {BottomBar}), (Point{1900, 1065}));
    EXPECT_EQ(TrayMenuPoint({1900, 15}, {TopBar}), (Point{1900, 15}));
    // On the second screen's panel.
    const ScreenArea right{{1920, 0, 3200, 1024}, {1920, 0, 3200, 990}};
    EXPECT_EQ(TrayMenuPoint({3100, 1000}, {NoBar, right}), (Point{3100, 1000}));
}

TEST(TrayClickTest, APointOnTheIconOrNoneOpensItAtThePanelsCorner) {
    // The point on the icon (waybar 0.9), in the work area or at the very
    // corner; and 0,0.
    EXPECT_EQ(TrayMenuPoint({1, 15}, {BottomBar}), (Point{1919, 1049}));
    // This point is within the top bar's strip, yet so close to the screen's corner it counts as
    // one on the icon.
    EXPECT_EQ(TrayMenuPoint({1, 15}, {TopBar}), (Point{1919, 30}));
    EXPECT_EQ(TrayMenuPoint({0, 0}, {TopBar}), (Point{1919, 30}));
    const ScreenArea leftBar{{0, 0, 1920, 1080}, {40, 0, 1920, 1080}};
    EXPECT_EQ(TrayMenuPoint({12, 12}, {leftBar}), (Point{40, 0}));
    // The screen without a panel is passed over, and the corner comes from the next one.
    EXPECT_EQ(TrayMenuPoint({12, 12}, {NoBar, TopBar}), (Point{1919, 30}));
}

// No value comes back when no screen has a panel, which leaves the choice to the caller.
TEST(TrayClickTest, WithoutPanelsThePointerDecides) {
    EXPECT_FALSE(TrayMenuPoint({1900, 1065}, {NoBar}));
    EXPECT_FALSE(TrayMenuPoint({1, 15}, {}));
}

// The far edges pull the menu back by its size: 1920 - 191 = 1729 and 1050 - 220 = 830. The near
// edges push it in, so -50 becomes 0 and 10 becomes 30. An empty work area moves nothing.
TEST(PopupMenuPlaceTest, MovedInFromTheEdgesOfTheWorkArea) {
    const QSize menu(191, 220);
    const Rect work{0, 0, 1920, 1050};
    EXPECT_EQ(InsideWorkArea({100, 100}, menu, work), QPoint(100, 100));
    EXPECT_EQ(InsideWorkArea({1900, 1065}, menu, work), QPoint(1729, 830));
    EXPECT_EQ(InsideWorkArea({1919, 30}, menu, {0, 30, 1920, 1080}), QPoint(1729, 30));
    EXPECT_EQ(InsideWorkArea({-50, 10}, menu, {0, 30, 1920, 1080}), QPoint(0, 30));
    EXPECT_EQ(InsideWorkArea({5, 5}, menu, {}), QPoint(5, 5));
}

}  // namespace
}  // namespace dialvane
