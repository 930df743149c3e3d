#pragma once
// dialvane-top's text: the process rows sorted for reading and written as an
// aligned table or as tab-separated lines for scripts. Names are always
// escaped (printable_name.h), so no row can pose as another line or column.

#include <cstddef>
#include <string>
#include <vector>

#include "types/process_row.h"

namespace dialvane {

// Columns a name may take in the table before it is cut.
inline constexpr size_t TableNameWidth = 32;

// The row's state as a word: "new", "ended" or "running".
const char* RowState(const ProcessRow& row);

// Rows with a share first, highest first; then the rows without one (an
// empty cell, or one that is no number in `decimalSeparator`'s notation);
// equal shares and the rows without one by process id, lowest first.
void SortByShare(std::vector<ProcessRow>& rows, const std::string& decimalSeparator);

// A header line "NAME PID CPU% STATE" and one line per row, columns aligned:
// the name cut to `nameWidth` columns (at least the header's), the id and the
// share right-aligned, "-" for an empty share. Lines end in '\n' and carry
// no trailing blanks.
std::string FormatTable(const std::vector<ProcessRow>& rows, size_t nameWidth = TableNameWidth);

// One line per row and no header: name, id, share cell (empty when there is
// none) and state, separated by tabs, the name escaped but never cut.
std::string FormatTabs(const std::vector<ProcessRow>& rows);

}  // namespace dialvane
