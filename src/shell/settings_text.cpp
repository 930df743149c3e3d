// Reading and writing the six-line text form of the settings.

#include "shell/settings_text.h"

#include <charconv>

namespace dialvane {

std::vector<std::string> SettingsLines(const std::string& contents) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (lines.size() < 6 && pos < contents.size()) {
        size_t end = contents.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = contents.size();
        lines.push_back(contents.substr(pos, end - pos));
        pos = end;
        if (pos < contents.size() && contents[pos] == '\r') ++pos;
        if (pos < contents.size() && contents[pos] == '\n') ++pos;
    }
    return lines;
}

std::optional<int32_t> DecimalInteger(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return std::nullopt;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (*first == '+') {
        ++first;
        // from_chars reads a minus of its own: "+-5" has one sign too many.
        if (first != last && *first == '-') return std::nullopt;
    }
    int32_t value = 0;
    auto res = std::from_chars(first, last, value);
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return value;
}

Settings ParseSettings(const std::string& contents) {
    auto lines = SettingsLines(contents);
    const size_t present = lines.size();
    lines.resize(6);
    Settings s;
    if (auto format = DecimalInteger(lines[0]); format && (*format == 0 || *format == 1)) {
        s.Format = *format;
    }
    if (auto step = DecimalInteger(lines[1]); step && *step >= 0 && *step <= 4) {
        s.Step = *step;
    }
    if (present > 2) s.OnTopText = lines[2];
    if (auto x = DecimalInteger(lines[3])) s.Location.X = *x;
    if (auto y = DecimalInteger(lines[4])) s.Location.Y = *y;
    s.SmoothPointing = lines[5] != "FALSE";
    return s;
}

std::string FormatSettings(const Settings& s) {
    std::string out;
    for (const std::string& line : {std::to_string(s.Format), std::to_string(s.Step), s.OnTopText,
                                    std::to_string(s.Location.X), std::to_string(s.Location.Y),
                                    std::string(s.SmoothPointing ? "TRUE" : "FALSE")}) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace dialvane
