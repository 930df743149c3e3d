#pragma once
// Filling the popup menu's model and finding a chosen caption in it.

#include <string>
#include <vector>

#include "types/menu_parts.h"

namespace dialvane {

// The ten rows with their captions, toggling flags and sub-items. Row 4's
// caption is `startCaption`.
MenuTable FillMenuModel(const std::string& startCaption);

// The last `n` characters of `caption`, or all of it when shorter.
std::string LastChars(const std::string& caption, size_t n);

// The first row whose caption ends in the same RowTailLength characters as
// `caption` (letter case counting); -1 when none does. A marker "&" that
// the menu system put in front of those four characters does not matter.
int MatchRow(const MenuTable& menu, const std::string& caption);

// The sub-item of `row` that ends in the same SubItemTailLength characters as
// `caption`; -1 when none does.
int MatchSubItem(const MenuLine& row, const std::string& caption);

// The characters at the end of a caption that tell the rows, and the
// sub-items of a row, apart.
inline constexpr size_t RowTailLength = 4;
inline constexpr size_t SubItemTailLength = 3;

// The captions of one menu level with an "&" marker before the letter that
// chooses each from the keyboard: the first letter or digit of the caption
// that no caption before it took (letter case not counting) and that stands
// before its last `tailLength` characters, which the matching of a chosen
// caption reads. A caption with no such letter stays as it is.
std::vector<std::string> WithMenuLetters(const std::vector<std::string>& captions,
                                         size_t tailLength);

// Sub-items up to the first empty caption.
int SubItemCount(const MenuLine& row);

}  // namespace dialvane
