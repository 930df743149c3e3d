// The popup menu: its model, the menu built from it and where it last opened.

#include "shell/menu.h"

#include "platform/popup_menu.h"
#include "platform/tray_icon.h"
#include "shell/menu_model.h"

namespace dialvane {

namespace {

constexpr int HideIndex = 1;

}  // namespace

void Menu::AddSubItems(int item, int row) {
    const MenuParts& parts = Menu_Item[row];
    for (int k = 0; k < SubItemCount(parts); ++k) {
        // "Hide" is offered only while the tray icon can bring the gauge back.
        const bool enabled = !(row == RowVisibility && k == HideIndex) || tray_.TrayIconReachable();
        popupMenu_.AddSubItem(item, parts.SubItem[k], parts.SubFlags[k], enabled);
    }
}

void Menu::Build() {
    for (int row = 0; row < int(Menu_Item.size()); ++row) {
        popupMenu_.AddMenuItem(Menu_Item[row].MainItem, Menu_Item[row].Flag);
        AddSubItems(row, row);
    }
    ShowDefaultLocationMark();
}

void Menu::ShowDefaultLocationMark() {
    const bool atDefault = Menu_Item[RowDefaultLocation].Flag;
    popupMenu_.SetMenuItemChecked(RowDefaultLocation, atDefault);
    popupMenu_.SetMenuItemEnabled(RowDefaultLocation, !atDefault);
}

void Menu::RebuildSubmenu(int item, int row) {
    // Never without sub-items: the first old one goes only after the new ones.
    while (popupMenu_.SubItemCount(item) > 1) {
        popupMenu_.DeleteSubItem(item, popupMenu_.SubItemCount(item) - 1);
    }
    AddSubItems(item, row);
    if (popupMenu_.SubItemCount(item) > SubItemCount(Menu_Item[row])) {
        popupMenu_.DeleteSubItem(item, 0);
    }
}

std::optional<int> Menu::ClickItem(int item) {
    const int row = MatchRow(Menu_Item, popupMenu_.MenuItemCaption(item));
    if (row < 0) return std::nullopt;
    Rangnr = row;
    MenuParts& parts = Menu_Item[row];
    if (parts.HasFlag) {
        const bool checked = !popupMenu_.MenuItemChecked(item);
        popupMenu_.SetMenuItemChecked(item, checked);
        parts.Flag = checked;
        if (row == RowDefaultLocation) popupMenu_.SetMenuItemEnabled(item, false);
    }
    if (!parts.SubItem[0].empty()) RebuildSubmenu(item, row);
    return row;
}

std::optional<int> Menu::ClickSubItem(int item, int subItem) {
    MenuParts& row = Menu_Item[Rangnr];
    if (row.SubItem[0].empty()) return std::nullopt;
    const int k = MatchSubItem(row, popupMenu_.SubItemCaption(item, subItem));
    if (k < 0) return std::nullopt;
    for (int j = 0; j < SubItemCount(row); ++j) row.SubFlags[j] = false;
    row.SubFlags[k] = true;
    return k;
}

void Menu::SetItemChecked(int item, bool checked) {
    popupMenu_.SetMenuItemChecked(item, checked);
}

void Menu::PopupAt(TPoint at) {
    popupPoint = at;
    Reopen();
}

void Menu::Reopen() {
    // The gauge may have been placed anew since the menu was last shown.
    ShowDefaultLocationMark();
    popupMenu_.PopupMenuAt(popupPoint);
}

}  // namespace dialvane
