#pragma once
// The popup menu's model: ten rows of caption, check mark, toggling flag and
// up to ten sub-items with their marks. Row index = position in the menu.

#include <array>
#include <string>

namespace dialvane {

struct MenuParts {
    std::string MainItem;
    bool Flag = false;     // the entry's check mark
    bool HasFlag = false;  // a click toggles the check mark
    // The list ends at the first empty caption; no submenu when [0] is empty.
    std::array<std::string, 11> SubItem{};
    std::array<bool, 11> SubFlags{};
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
