#pragma once
// The popup menu's rows: ten of caption, toggling flag and up to ten
// sub-items. Row index = position in the menu. The marks are not kept here:
// the menu draws them from the gauge's state.

#include <array>
#include <string>

namespace dialvane {

struct MenuParts {
    std::string MainItem;
    bool HasFlag = false;  // the entry carries a check mark that a click toggles
    // The list ends at the first empty caption; no submenu when [0] is empty.
    std::array<std::string, 11> SubItem{};
};

using MenuTable = std::array<MenuParts, 10>;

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
