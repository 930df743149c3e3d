// Filling the popup menu's model and finding a chosen caption in it.

#include "shell/menu_model.h"

namespace dialvane {

MenuTable FillMenuModel(const std::string& startCaption) {
    // clang-format off
    const char* const captions[10] = {
        "Visibility", "Format", "Transparency", "Show the Taskmanager", nullptr,
        "Always on top", "Default location", "Smooth pointing", "Exit", "About",
    };
    // clang-format on
    MenuTable menu{};
    for (int row = 0; row < 10; ++row) {
        menu[row].MainItem = captions[row] ? captions[row] : startCaption;
    }
    for (int row : {RowStartWithSystem, RowAlwaysOnTop, RowDefaultLocation, RowSmoothPointing}) {
        menu[row].HasFlag = true;
    }
    menu[RowVisibility].SubItem = {"Show", "Hide"};
    menu[RowFormat].SubItem = {"Small", "Large"};
    menu[RowTransparency].SubItem[0] = "0 %";
    for (int k = 1; k <= 4; ++k) menu[RowTransparency].SubItem[k] = std::to_string(20 * k) + "%";
    for (int row : {RowVisibility, RowFormat, RowTransparency}) menu[row].SubFlags[0] = true;
    return menu;
}

std::string LastChars(const std::string& caption, size_t n) {
    return caption.size() <= n ? caption : caption.substr(caption.size() - n);
}

int MatchRow(const MenuTable& menu, const std::string& caption) {
    const std::string tail = LastChars(caption, 4);
    for (int row = 0; row < int(menu.size()); ++row) {
        if (LastChars(menu[row].MainItem, 4) == tail) return row;
    }
    return -1;
}

int MatchSubItem(const MenuParts& row, const std::string& caption) {
    const std::string tail = LastChars(caption, 3);
    for (int k = 0; k < SubItemCount(row); ++k) {
        if (LastChars(row.SubItem[k], 3) == tail) return k;
    }
    return -1;
}

int SubItemCount(const MenuParts& row) {
    int k = 0;
    while (k < int(row.SubItem.size()) && !row.SubItem[k].empty()) ++k;
    return k;
}

}  // namespace dialvane
