#pragma once
// Share cells: "0.00" with the user's decimal separator, and back.

#include <string>

namespace dialvane {

// Two decimals, at least one digit before the separator, no thousands
// separators; a value that rounds to zero never shows a minus sign.
std::string FormatShare(double value, const std::string& decimalSeparator);

// Reads a decimal number written with the given separator (blanks around it
// allowed). Throws std::invalid_argument when the text is not such a number.
double ParseShare(const std::string& text, const std::string& decimalSeparator);

}  // namespace dialvane
