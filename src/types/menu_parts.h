#pragma once
// The popup menu's rows: ten of caption, toggling flag and up to ten
// sub-items. Row index = position in the menu. The marks are not kept here:
// the menu draws them from the gauge's state.

#include <array>
#include <string>

namespace dialvane {

struct MenuLine {
    std::string Caption;
    bool Toggles = false;  // the entry carries a check mark that a click toggles
    // The list ends at the first empty caption; no submenu when [0] is empty.
    std::array<std::string, 11> SubCaptions{};
};

using MenuTable = std::array<MenuLine, 10>;

// The rows by their commands.
enum MenuRow : int {
    RowVisibility = 0,
    RowFormat = 1,
    RowTransparency = 2,
    RowTaskManager = 3,
    RowStartWithSystem = 4,
    RowAlwaysOnTop = 5,
    RowDefaultLocation = 6,
    RowSmoothPointing = 7,
    RowExit = 8,
    RowAbout = 9,
};

}  // namespace dialvane
