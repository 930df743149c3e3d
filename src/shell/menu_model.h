#pragma once
// Filling the popup menu's model and finding a chosen caption in it.

#include <string>

#include "types/menu_parts.h"

namespace dialvane {

// The ten rows with their captions, toggling flags and sub-items. Row 4's
// caption is `startCaption`.
MenuTable FillMenuModel(const std::string& startCaption);

// The last `n` characters of `caption`, or all of it when shorter.
std::string LastChars(const std::string& caption, size_t n);

// The first row whose caption ends in the same four characters as
// `caption` (letter case counting); -1 when none does. A marker "&" that
// the menu system put in front of those four characters does not matter.
int MatchRow(const MenuTable& menu, const std::string& caption);

// The sub-item of `row` that ends in the same three characters as
// `caption`; -1 when none does.
int MatchSubItem(const MenuParts& row, const std::string& caption);

// Sub-items up to the first empty caption.
int SubItemCount(const MenuParts& row);

}  // namespace dialvane
