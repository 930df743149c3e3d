#pragma once
// The popup menu: its model (Menu_Item, the one owner of every check mark),
// the menu built from it, and the point where it last opened.

#include <cstdint>
#include <optional>
#include <string>

#include "types/menu_parts.h"
#include "types/point.h"

namespace dialvane {

class PopupMenu;
class TrayIcon;

class Menu {
  public:
    Menu(PopupMenu& popupMenu, TrayIcon& tray) : popupMenu_(popupMenu), tray_(tray) {}

    MenuTable Menu_Item{};
    TPoint popupPoint;
    int32_t Rangnr = 0;  // row of the last top-level click

    // Builds the menu items from the table; "Default location" is enabled
    // exactly when it is not checked.
    void Build();

    // A top-level item was clicked (chosen, or its submenu is about to open):
    // finds its row, toggles the mark of a toggling row, rebuilds the
    // submenu from the table. Returns the row, or nullopt when none matches.
    std::optional<int> ClickItem(int item);
    // A sub-item was chosen: sets the row's marks and returns the sub-item's
    // index in row Rangnr, or nullopt when nothing matches.
    std::optional<int> ClickSubItem(int item, int subItem);

    // The check mark of top-level item `item` as the menu shows it.
    void SetItemChecked(int item, bool checked);

    // Opens the menu at `at` and remembers the point.
    void PopupAt(TPoint at);
    // Opens it again where it last opened.
    void Reopen();

  private:
    // "Default location" as its row's mark says, which follows where the
    // gauge stands: checked and disabled there, else enabled.
    void ShowDefaultLocationMark();
    void AddSubItems(int item, int row);
    void RebuildSubmenu(int item, int row);

    PopupMenu& popupMenu_;
    TrayIcon& tray_;
};

}  // namespace dialvane
