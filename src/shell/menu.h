#pragma once
// The popup menu: built from the command table with the marks of the
// gauge's state, it finds the entry of a chosen caption and runs it. It
// remembers the entry last opened and the point where the menu last opened.

#include <optional>

#include "shell/menu_entry.h"
#include "types/point.h"

namespace dialvane {

class PopupMenu;

class Menu {
  public:
    Menu(PopupMenu& popupMenu, const GaugeState& state, MenuEntries entries)
        : popupMenu_(popupMenu), state_(state), entries_(std::move(entries)) {}

    // Builds the menu items from the table, marked as the state has them,
    // each caption with its keyboard letter (WithMenuLetters).
    void Build();

    // A top-level item was clicked (chosen, or its submenu is about to open):
    // finds its entry by the caption's last characters, rebuilds a submenu
    // from the table and the state, and runs an action or toggle. Nothing
    // when no entry matches.
    void ItemChosen(int item);
    // A sub-item was chosen: runs the choice of the entry last opened whose
    // sub-caption matches; nothing when none does.
    void SubItemChosen(int item, int subItem);

    // The top-level entries' marks as the state has them now. The state
    // calls this whenever a mark may have changed; nothing before Build.
    void ShowMarks();

    // Opens the menu at `at` and remembers the point.
    void PopupAt(Point at);
    // Opens it again where it last opened.
    void Reopen();

  private:
    std::vector<std::string> Captions() const;
    void AddSubItems(int item, const MenuEntry& entry);
    void RebuildSubmenu(int item, const MenuEntry& entry);
    void ShowTips();

    PopupMenu& popupMenu_;
    const GaugeState& state_;
    MenuEntries entries_;
    bool built_ = false;
    Point popupPoint_;
    int openRow_ = 0;  // the entry of the last top-level click
};

}  // namespace dialvane
