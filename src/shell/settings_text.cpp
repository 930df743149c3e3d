// Reading and writing the six-line text form of the settings, one
// description per line of the file.

#include "shell/settings_text.h"

#include <charconv>

namespace dialvane {

namespace {

// How one line of the file is read into the settings and written from them.
// `line` is nullopt where the file ends before it; a value that is missing or
// not usable leaves the setting at its default.
struct SettingLine {
    void (*read)(const std::optional<std::string>& line, Settings& s);
    std::string (*write)(const Settings& s);
};

std::optional<int32_t> Integer(const std::optional<std::string>& line) {
    return line ? DecimalInteger(*line) : std::nullopt;
}

// clang-format off
constexpr SettingLine Lines[] = {
    // Format: 0 small or 1 large.
    {[](const auto& line, Settings& s) { if (auto v = Integer(line); v && (*v == 0 || *v == 1)) s.Format = *v; },
     [](const Settings& s) { return std::to_string(s.Format); }},
    // Transparency step, 0 to 4; written plain whatever blanks or sign it was read with.
    {[](const auto& line, Settings& s) { if (auto v = Integer(line); v && *v >= 0 && *v <= 4) s.Step = *v; },
     [](const Settings& s) { return std::to_string(s.Step); }},
    // Always on top: the text as read, until the first toggle writes "1" or "0".
    {[](const auto& line, Settings& s) { if (line) s.OnTopText = *line; },
     [](const Settings& s) { return s.OnTopText; }},
    // Location, X then Y.
    {[](const auto& line, Settings& s) { if (auto v = Integer(line)) s.Location.X = *v; },
     [](const Settings& s) { return std::to_string(s.Location.X); }},
    {[](const auto& line, Settings& s) { if (auto v = Integer(line)) s.Location.Y = *v; },
     [](const Settings& s) { return std::to_string(s.Location.Y); }},
    // Smooth pointing: only "FALSE" turns it off.
    {[](const auto& line, Settings& s) { s.SmoothPointing = line.value_or("") != "FALSE"; },
     [](const Settings& s) { return std::string(s.SmoothPointing ? "TRUE" : "FALSE"); }},
};
// clang-format on

constexpr size_t LineCount = std::size(Lines);

}  // namespace

std::vector<std::string> SettingsLines(const std::string& contents) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (lines.size() < LineCount && pos < contents.size()) {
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
    const std::vector<std::string> lines = SettingsLines(contents);
    Settings s;
    for (size_t i = 0; i < LineCount; ++i) {
        Lines[i].read(i < lines.size() ? std::optional(lines[i]) : std::nullopt, s);
    }
    return s;
}

std::string FormatSettings(const Settings& s) {
    std::string out;
    for (const SettingLine& line : Lines) {
        out += line.write(s);
        out += "\r\n";
    }
    return out;
}

}  // namespace dialvane
