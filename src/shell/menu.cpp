// The popup menu built from its rows and the gauge's state.

#include "shell/menu.h"

#include "platform/launcher.h"
#include "platform/popup_menu.h"
#include "platform/tray_icon.h"
#include "shell/gauge_state.h"
#include "shell/menu_model.h"

namespace dialvane {

namespace {

constexpr int HideIndex = 1;

}  // namespace

bool RowMark(const GaugeState& state, int row) {
    switch (row) {
        case RowStartWithSystem:
            return state.StartsWithSystem();
        case RowAlwaysOnTop:
            return state.OnTopText();
        case RowDefaultLocation:
            return state.AtDefault();
        case RowSmoothPointing:
            return state.SmoothPointing();
        default:
            return false;
    }
}

bool SubItemMark(const GaugeState& state, int row, int k) {
    switch (row) {
        case RowVisibility:
            return k == (state.Shown() ? 0 : 1);
        case RowFormat:
            return k == (state.Format() == 0 ? 0 : 1);
        case RowTransparency:
            return k == state.Step();
        default:
            return false;
    }
}

void Menu::AddSubItems(int item, int row) {
    const MenuLine& parts = Rows[row];
    const std::vector<std::string> captions = WithMenuLetters(
        {parts.SubCaptions.begin(), parts.SubCaptions.begin() + SubItemCount(parts)},
        SubItemTailLength);
    for (int k = 0; k < int(captions.size()); ++k) {
        // "Hide" is offered only while the tray icon can bring the gauge back.
        const bool enabled = !(row == RowVisibility && k == HideIndex) || tray_.TrayIconReachable();
        popupMenu_.AddSubItem(item, captions[k], SubItemMark(state_, row, k), enabled);
    }
}

void Menu::Build() {
    std::vector<std::string> captions;
    for (const MenuLine& parts : Rows) captions.push_back(parts.Caption);
    captions = WithMenuLetters(captions, RowTailLength);
    for (int row = 0; row < int(Rows.size()); ++row) {
        popupMenu_.AddMenuItem(captions[row], RowMark(state_, row));
        AddSubItems(row, row);
    }
    ShowMarks();
    ShowTaskManagerTip();
}

void Menu::ShowTaskManagerTip() {
    popupMenu_.SetMenuItemTip(RowTaskManager, launcher_.TaskManagerTip());
}

void Menu::ShowMarks() {
    for (int row = 0; row < int(Rows.size()); ++row) {
        if (Rows[row].Toggles) popupMenu_.SetMenuItemChecked(row, RowMark(state_, row));
    }
    popupMenu_.SetMenuItemEnabled(RowDefaultLocation, !state_.AtDefault());
}

void Menu::RebuildSubmenu(int item, int row) {
    // Never without sub-items: the first old one goes only after the new ones.
    while (popupMenu_.SubItemCount(item) > 1) {
        popupMenu_.DeleteSubItem(item, popupMenu_.SubItemCount(item) - 1);
    }
    AddSubItems(item, row);
    if (popupMenu_.SubItemCount(item) > SubItemCount(Rows[row])) {
        popupMenu_.DeleteSubItem(item, 0);
    }
}

std::optional<int> Menu::ClickItem(int item) {
    const int row = MatchRow(Rows, popupMenu_.MenuItemCaption(item));
    if (row < 0) return std::nullopt;
    openRow = row;
    if (!Rows[row].SubCaptions[0].empty()) RebuildSubmenu(item, row);
    return row;
}

std::optional<int> Menu::ClickSubItem(int item, int subItem) {
    const MenuLine& row = Rows[openRow];
    if (row.SubCaptions[0].empty()) return std::nullopt;
    const int k = MatchSubItem(row, popupMenu_.SubItemCaption(item, subItem));
    if (k < 0) return std::nullopt;
    return k;
}

void Menu::PopupAt(Point at) {
    popupPoint = at;
    Reopen();
}

void Menu::Reopen() {
    // The gauge may have been placed anew, or a monitor installed, since
    // the menu was last shown.
    ShowMarks();
    ShowTaskManagerTip();
    popupMenu_.PopupMenuAt(popupPoint);
}

}  // namespace dialvane
