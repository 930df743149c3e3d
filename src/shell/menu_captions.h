#pragma once
// The popup menu's captions: the keyboard letters put into them, and the
// finding of a chosen caption among them by its last characters.

#include <string>
#include <vector>

namespace dialvane {

// The characters at the end of a caption that tell the entries, and the
// sub-items of an entry, apart.
inline constexpr size_t RowTailLength = 4;
inline constexpr size_t SubItemTailLength = 3;

// The last `n` characters of `caption`, or all of it when shorter.
std::string LastChars(const std::string& caption, size_t n);

// The first of `captions` that ends in the same `tailLength` characters as
// `chosen` (letter case counting); -1 when none does. A marker "&" that the
// menu system put in front of those characters does not matter.
int MatchCaption(const std::vector<std::string>& captions, const std::string& chosen,
                 size_t tailLength);

// The captions of one menu level with an "&" marker before the letter that
// chooses each from the keyboard: the first letter or digit of the caption
// that no caption before it took (letter case not counting) and that stands
// before its last `tailLength` characters, which the matching of a chosen
// caption reads. A caption with no such letter stays as it is.
std::vector<std::string> WithMenuLetters(const std::vector<std::string>& captions,
                                         size_t tailLength);

}  // namespace dialvane
