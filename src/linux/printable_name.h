#pragma once
// Process names as terminal text. A process chooses its own name, bytes and
// all: every byte that could end a line, move the cursor, start a terminal
// command or reorder the text around it is written as an escape, so that a
// name can never pose as another line or column of the output.

#include <cstddef>
#include <string>
#include <string_view>

namespace dialvane {

// `name` with escapes: "\\" for a backslash; \a \b \t \n \v \f \r for those
// controls; \xNN (two lower-case hex digits) for every other control byte
// (0x00-0x1F, 0x7F), for each byte of a sequence that is not valid UTF-8
// (cut, overlong, surrogate, beyond U+10FFFF) and for each byte of the
// invisible controls of Unicode (C1 controls U+0080-U+009F, zero-width and
// bidirectional marks, line and paragraph separators, U+FEFF). Everything
// else passes unchanged. The result is valid UTF-8 without any of those
// characters, and the original bytes can always be told back from it.
std::string EscapeName(std::string_view name);

// Terminal columns of text that EscapeName wrote: one per character, two
// for East Asian wide ones, none for combining marks.
size_t TextWidth(std::string_view escaped);

struct FittedName {
    std::string Text;  // escaped
    size_t Width = 0;  // its columns, at most the width asked for
};

// `name` escaped and cut to at most `width` columns: a name that does not
// fit ends in a '+' within that width. An escape or a character is never
// split.
FittedName FitName(std::string_view name, size_t width);

}  // namespace dialvane
