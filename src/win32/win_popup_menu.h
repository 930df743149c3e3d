#pragma once
// The one popup menu, built on a menu of the system. The main window gets
// its messages: WM_INITMENUPOPUP when a submenu is about to open, and
// WM_COMMAND with the chosen item's id after the menu has closed.

#include <windows.h>

#include <optional>

#include "platform/popup_menu.h"

namespace dialvane {

class WinPopupMenu : public PopupMenu {
  public:
    // `window` receives the menu's messages.
    explicit WinPopupMenu(HWND window);
    ~WinPopupMenu() override;
    WinPopupMenu(const WinPopupMenu&) = delete;
    WinPopupMenu& operator=(const WinPopupMenu&) = delete;

    void AddMenuItem(const std::string& caption, bool checked) override;
    void AddSubItem(int item, const std::string& caption, bool checked, bool enabled) override;
    int SubItemCount(int item) override;
    void DeleteSubItem(int item, int subItem) override;
    std::string MenuItemCaption(int item) override;
    std::string SubItemCaption(int item, int subItem) override;
    // What the menu shows, for checking it from outside; the core draws the
    // marks from its state and never reads them back.
    bool MenuItemChecked(int item);
    void SetMenuItemChecked(int item, bool checked) override;
    void SetMenuItemEnabled(int item, bool enabled) override;
    // Menus of this system show no tips; the caption says it all.
    void SetMenuItemTip(int, const std::string&) override {}
    void PopupMenuAt(Point screen) override;

    // The item a WM_COMMAND names: sub-item -1 for a top-level item.
    struct Choice {
        int Item;
        int SubCaptions;
    };
    std::optional<Choice> ChoiceOf(UINT id) const;
    // The top-level item whose submenu `menu` is; nullopt for the menu itself.
    std::optional<int> ItemOfSubmenu(HMENU menu) const;
    HMENU Handle() const { return menu_; }

  private:
    HMENU Submenu(int item) const;
    // An id that no item holds, taken in turn from the 16 bits that WM_COMMAND
    // carries, so that a rebuilt submenu does not take the ids of the old one.
    UINT NextId() const;

    HWND window_;
    HMENU menu_;
    mutable UINT lastId_ = 0;
};

}  // namespace dialvane
