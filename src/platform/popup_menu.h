#pragma once
// The one popup menu. Items are addressed by position: top-level item i,
// sub-item k of item i. Choices come back as Events::OnMenuItemClick and
// OnSubItemClick; a submenu about to open also raises OnMenuItemClick of its
// item first, so that the core can rebuild it.

#include <string>

#include "types/point.h"

namespace dialvane {

class PopupMenu {
  public:
    virtual ~PopupMenu() = default;
    // Appends a top-level item; its index is the number of items before it.
    virtual void AddMenuItem(const std::string& caption, bool checked) = 0;
    // Appends a sub-item to top-level item `item`.
    virtual void AddSubItem(int item, const std::string& caption, bool checked, bool enabled) = 0;
    virtual int SubItemCount(int item) = 0;
    virtual void DeleteSubItem(int item, int subItem) = 0;
    // Captions as the menu holds them: the menu system may have inserted an
    // accelerator marker "&".
    virtual std::string MenuItemCaption(int item) = 0;
    virtual std::string SubItemCaption(int item, int subItem) = 0;
    virtual void SetMenuItemChecked(int item, bool checked) = 0;
    virtual void SetMenuItemEnabled(int item, bool enabled) = 0;
    // The tip shown while the pointer or the keyboard rests on the item.
    virtual void SetMenuItemTip(int item, const std::string& tip) = 0;
    // Opens the menu with its top-left corner at `screen` and returns when it
    // has closed (and, on Windows, after posting WM_NULL to the main window).
    virtual void PopupMenuAt(Point screen) = 0;
};

}  // namespace dialvane
