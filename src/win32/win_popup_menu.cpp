// The popup menu on a menu of the system.

#include "win32/win_popup_menu.h"

#include <stdexcept>

#include "win32/utf8.h"

namespace dialvane {
namespace {

// Drives a system menu by item position and keeps no list of its own: captions, check marks and
// submenus are read back from the menu itself. Ids serve only to lead from a WM_COMMAND to the
// item's present position, through ChoiceOf, so positions may shift when sub-items are deleted.
// Submenus are made on demand by AddSubItem and from then on belong to the menu.
constexpr UINT kLastId = 0xFFFF;

// The first call, without a buffer, only asks for the length, which leaves out the terminating
// null; hence the extra character for the second. A missing position gives an empty string, as an
// empty caption does.
std::string CaptionAt(HMENU menu, int position) {
    const int length = GetMenuStringW(menu, UINT(position), nullptr, 0, MF_BYPOSITION);
    if (length <= 0) return {};
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int got = GetMenuStringW(menu, UINT(position), text.data(), length + 1, MF_BYPOSITION);
    text.resize(std::size_t(got > 0 ? got : 0));
    return Narrow(text);
}

// For an item that opens a submenu GetMenuItemID gives UINT(-1), which no 16-bit id equals, so the
// search has to go down into the submenu.
bool HoldsId(HMENU menu, UINT id) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) == id) return true;
        if (HMENU sub = GetSubMenu(menu, i); sub && HoldsId(sub, id)) return true;
    }
    return false;
}

}  // namespace

WinPopupMenu::WinPopupMenu(HWND window) : window_(window), menu_(CreatePopupMenu()) {
    if (!menu_) throw std::runtime_error("Cannot create the popup menu.");
}

WinPopupMenu::~WinPopupMenu() {
    DestroyMenu(menu_);  // with its submenus
}

UINT WinPopupMenu::NextId() const {
    for (UINT tries = 0; tries < kLastId; ++tries) {
        // Runs from 1 to 0xFFFF and then back to 1, so 0 is never given out. The loop's 0xFFFF
        // tries reach each id once before giving up.
        lastId_ = lastId_ >= kLastId ? 1 : lastId_ + 1;
        if (!HoldsId(menu_, lastId_)) return lastId_;
    }
    throw std::runtime_error("The popup menu has no free item id left.");
}

HMENU WinPopupMenu::Submenu(int item) const {
    return GetSubMenu(menu_, item);
}

void WinPopupMenu::AddMenuItem(const std::string& caption, bool checked) {
    const std::wstring text = Widen(caption);
    AppendMenuW(menu_, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), NextId(), text.c_str());
}

void WinPopupMenu::AddSubItem(int item, const std::string& caption, bool checked, bool enabled) {
    HMENU sub = Submenu(item);
    if (!sub) {
        // Checked only here, since a submenu found above already proves that the item exists.
        if (item < 0 || item >= GetMenuItemCount(menu_))
            throw std::out_of_range("The popup menu has no item " + std::to_string(item) + ".");
        sub = CreatePopupMenu();
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        // Only the submenu is set, so the item keeps its caption and check mark.
        info.fMask = MIIM_SUBMENU;
        info.hSubMenu = sub;
        SetMenuItemInfoW(menu_, UINT(item), TRUE, &info);
    }
    const std::wstring text = Widen(caption);
    const UINT flags =
        MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED) | (enabled ? MF_ENABLED : MF_GRAYED);
    AppendMenuW(sub, flags, NextId(), text.c_str());
}

int WinPopupMenu::SubItemCount(int item) {
    HMENU sub = Submenu(item);
    return sub ? GetMenuItemCount(sub) : 0;
}

void WinPopupMenu::DeleteSubItem(int item, int subItem) {
    // The submenu stays attached even when its last item goes, so its handle remains good for
    // refilling while it is about to open. Later sub-items move up by one position.
    if (HMENU sub = Submenu(item)) DeleteMenu(sub, UINT(subItem), MF_BYPOSITION);
}

std::string WinPopupMenu::MenuItemCaption(int item) {
    return CaptionAt(menu_, item);
}

std::string WinPopupMenu::SubItemCaption(int item, int subItem) {
    HMENU sub = Submenu(item);
    return sub ? CaptionAt(sub, subItem) : std::string();
}

bool WinPopupMenu::MenuItemChecked(int item) {
    const UINT state = GetMenuState(menu_, UINT(item), MF_BYPOSITION);
    // UINT(-1) marks a missing item and has every bit set, so without the first test it would pass
    // for checked.
    return state != UINT(-1) && (state & MF_CHECKED);
}

void WinPopupMenu::SetMenuItemChecked(int item, bool checked) {
    CheckMenuItem(menu_, UINT(item), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void WinPopupMenu::SetMenuItemEnabled(int item, bool enabled) {
    EnableMenuItem(menu_, UINT(item), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

void WinPopupMenu::PopupMenuAt(Point screen) {
    // The choice comes back as a WM_COMMAND posted to the window.
    TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.X, screen.Y, 0,
                   window_, nullptr);
    // A message queued after the menu, so that the next menu opened from
    // the tray does not close at once.
    PostMessageW(window_, WM_NULL, 0, 0);
}

std::optional<WinPopupMenu::Choice> WinPopupMenu::ChoiceOf(UINT id) const {
    const int count = GetMenuItemCount(menu_);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = Submenu(i)) {
            const int subCount = GetMenuItemCount(sub);
            for (int k = 0; k < subCount; ++k) {
                // The second sub-item of the third item gives {2, 1}; the third item without a
                // submenu would give {2, -1}.
                if (GetMenuItemID(sub, k) == id) return Choice{i, k};
            }
        } else if (GetMenuItemID(menu_, i) == id) {
            return Choice{i, -1};
        }
    }
    return std::nullopt;
}

std::optional<int> WinPopupMenu::ItemOfSubmenu(HMENU menu) const {
    const int count = GetMenuItemCount(menu_);
    for (int i = 0; i < count; ++i) {
        // Items without a submenu give null, so a null `menu` would otherwise match the first of
        // them.
        if (menu && Submenu(i) == menu) return i;
    }
    return std::nullopt;
}

}  // namespace dialvane
