#pragma once
// The popup menu: its rows (Rows), the menu built from them with the
// marks of the gauge's state, and the point where it last opened.

#include <cstdint>
#include <optional>
#include <string>

#include "types/menu_parts.h"
#include "types/point.h"

namespace dialvane {

class GaugeState;
class Launcher;
class PopupMenu;
class TrayIcon;

// The check mark of row `row`'s entry, and of its sub-item `k`, as the state
// has them.
bool RowMark(const GaugeState& state, int row);
bool SubItemMark(const GaugeState& state, int row, int k);

class Menu {
  public:
    Menu(PopupMenu& popupMenu, TrayIcon& tray, Launcher& launcher, const GaugeState& state)
        : popupMenu_(popupMenu), tray_(tray), launcher_(launcher), state_(state) {}

    MenuTable Rows{};
    Point popupPoint;
    int32_t openRow = 0;  // row of the last top-level click

    // Builds the menu items from the table, marked as the state has them,
    // each caption with its keyboard letter (WithMenuLetters).
    void Build();

    // A top-level item was clicked (chosen, or its submenu is about to open):
    // finds its row and rebuilds the submenu from the table and the state.
    // Returns the row, or nullopt when none matches.
    std::optional<int> ClickItem(int item);
    // A sub-item was chosen: its index in row openRow, or nullopt when
    // nothing matches.
    std::optional<int> ClickSubItem(int item, int subItem);

    // The top-level entries' marks as the state has them now; "Default
    // location" is enabled exactly when it is not checked.
    void ShowMarks();
    // "Show the Taskmanager" tells what it starts on this desktop now.
    void ShowTaskManagerTip();

    // Opens the menu at `at` and remembers the point.
    void PopupAt(Point at);
    // Opens it again where it last opened.
    void Reopen();

  private:
    void AddSubItems(int item, int row);
    void RebuildSubmenu(int item, int row);

    PopupMenu& popupMenu_;
    TrayIcon& tray_;
    Launcher& launcher_;
    const GaugeState& state_;
};

}  // namespace dialvane
