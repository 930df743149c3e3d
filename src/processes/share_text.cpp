// Share cells: formatting and reading "0.00" with the user's separator.

#include "processes/share_text.h"

#include <charconv>
#include <stdexcept>

namespace dialvane {

// to_chars and from_chars ignore the C locale, which Qt sets from the user's.
std::string FormatShare(double value, const std::string& decimalSeparator) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    std::string text(buf, res.ptr);
    // A tiny negative value such as -0.004 rounds to "-0.00", so the sign is dropped here.
    if (text == "-0.00") text = "0.00";
    if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimalSeparator);
    return text;
}

// Reads back what FormatShare writes, ignoring spaces and tabs around it; empty or blank text
// throws instead of giving 0.
double ParseShare(const std::string& text, const std::string& decimalSeparator) {
    auto first = text.find_first_not_of(" \t");
    auto last = text.find_last_not_of(" \t");
    std::string s = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    if (!decimalSeparator.empty() && decimalSeparator != ".") {
        // With "," as separator, "1.50" is emptied and so ends in the throw below, while "1,50"
        // becomes "1.50".
        if (s.find('.') != std::string::npos) s.clear();  // not this locale's number
        if (auto sep = s.find(decimalSeparator); sep != std::string::npos) {
            s = s.substr(0, sep) + '.' + s.substr(sep + decimalSeparator.size());
        }
    }
    double value = 0;
    const char* begin = s.data();
    // from_chars takes a leading minus but no plus.
    if (!s.empty() && s[0] == '+') ++begin;
    auto res = std::from_chars(begin, s.data() + s.size(), value, std::chars_format::fixed);
    // The end pointer check refuses leftovers: "1,2,3" becomes "1.2,3" and parsing stops at the
    // second comma.
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) {
        throw std::invalid_argument("'" + text + "' is not a valid floating point value");
    }
    return value;
}

}  // namespace dialvane
