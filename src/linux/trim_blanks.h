#pragma once
// Blanks around a value in the desktop's text formats (desktop entries, X
// resources): spaces and tabs.

#include <string_view>

namespace dialvane {

// `s` without the spaces and tabs at either end.
inline std::string_view TrimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

}  // namespace dialvane
