// The popup menu built from the command table and the gauge's state.

#include "shell/menu.h"

#include "platform/popup_menu.h"
#include "shell/gauge_state.h"
#include "shell/menu_captions.h"

namespace dialvane {

std::vector<std::string> Menu::Captions() const {
    std::vector<std::string> captions;
    for (const MenuEntry& entry : entries_) captions.push_back(entry.caption);
    return captions;
}

void Menu::AddSubItems(int item, const MenuEntry& entry) {
    const std::vector<std::string> captions = WithMenuLetters(entry.choices, SubItemTailLength);
    const int marked = entry.chosen ? entry.chosen(state_) : -1;
    for (int k = 0; k < int(captions.size()); ++k) {
        const bool enabled = !entry.choiceEnabled || entry.choiceEnabled(k);
        popupMenu_.AddSubItem(item, captions[k], k == marked, enabled);
    }
}

void Menu::Build() {
    const std::vector<std::string> captions = WithMenuLetters(Captions(), RowTailLength);
    for (int row = 0; row < int(entries_.size()); ++row) {
        const MenuEntry& entry = entries_[row];
        popupMenu_.AddMenuItem(captions[row],
                               entry.kind == EntryKind::Toggle && entry.checked(state_));
        AddSubItems(row, entry);
    }
    built_ = true;
    ShowMarks();
    ShowTips();
}

void Menu::ShowTips() {
    for (int row = 0; row < int(entries_.size()); ++row) {
        if (entries_[row].tip) popupMenu_.SetMenuItemTip(row, entries_[row].tip());
    }
}

void Menu::ShowMarks() {
    if (!built_) return;
    for (int row = 0; row < int(entries_.size()); ++row) {
        const MenuEntry& entry = entries_[row];
        if (entry.kind != EntryKind::Toggle) continue;
        const bool checked = entry.checked(state_);
        popupMenu_.SetMenuItemChecked(row, checked);
        if (entry.onlyWhileUnchecked) popupMenu_.SetMenuItemEnabled(row, !checked);
    }
}

void Menu::RebuildSubmenu(int item, const MenuEntry& entry) {
    // Never without sub-items: the first old one goes only after the new ones.
    while (popupMenu_.SubItemCount(item) > 1) {
        popupMenu_.DeleteSubItem(item, popupMenu_.SubItemCount(item) - 1);
    }
    AddSubItems(item, entry);
    if (popupMenu_.SubItemCount(item) > int(entry.choices.size())) {
        popupMenu_.DeleteSubItem(item, 0);
    }
}

void Menu::ItemChosen(int item) {
    const int row = MatchCaption(Captions(), popupMenu_.MenuItemCaption(item), RowTailLength);
    if (row < 0) return;
    openRow_ = row;
    const MenuEntry& entry = entries_[row];
    if (entry.kind == EntryKind::Choice) {
        RebuildSubmenu(item, entry);
    } else if (entry.run) {
        entry.run();
    }
}

void Menu::SubItemChosen(int item, int subItem) {
    const MenuEntry& entry = entries_[openRow_];
    if (entry.kind != EntryKind::Choice) return;
    const int k =
        MatchCaption(entry.choices, popupMenu_.SubItemCaption(item, subItem), SubItemTailLength);
    if (k >= 0) entry.choose(k);
}

void Menu::PopupAt(Point at) {
    popupPoint_ = at;
    Reopen();
}

void Menu::Reopen() {
    // The gauge may have been placed anew, or a monitor installed, since
    // the menu was last shown.
    ShowMarks();
    ShowTips();
    popupMenu_.PopupMenuAt(popupPoint_);
}

}  // namespace dialvane
