// Reading and writing the autostart desktop entry.

#include "linux/desktop_entry.h"

#include "linux/trim_blanks.h"

namespace dialvane {

bool AutostartEntryRegisters(std::string_view entry) {
    bool inMainGroup = false;
    bool hasExec = false;
    bool hidden = false;
    while (!entry.empty()) {
        const auto end = entry.find('\n');
        std::string_view line = entry.substr(0, end);
        entry = end == std::string_view::npos ? std::string_view() : entry.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimBlanks(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // A localised key ("Exec[de]") keeps its bracket and matches neither name.
        const std::string_view key = TrimBlanks(line.substr(0, equals));
        const std::string_view value = TrimBlanks(line.substr(equals + 1));
        if (key == "Exec") hasExec = !value.empty();
        if (key == "Hidden") hidden = value == "true";
    }
    return hasExec && !hidden;
}

std::string QuoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%';
    }
    quoted += '"';
    return quoted;
}

std::string EscapeStringValue(std::string_view value) {
    std::string escaped;
    for (char c : value) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string AutostartEntryText(std::string_view name, std::string_view programPath,
                               std::string_view comment, std::string_view icon) {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + EscapeStringValue(name) + "\n";
    text += "Comment=" + EscapeStringValue(comment) + "\n";
    // GLib-based sessions check that the first argument names a program
    // before they read "%%" as '%', so a path holding '%' is refused there;
    // handed to env it is started by them and by every other reader.
    const std::string exec = programPath.find('%') == std::string_view::npos
                                 ? QuoteExecArgument(programPath)
                                 : "/usr/bin/env " + QuoteExecArgument(programPath);
    text += "Exec=" + EscapeStringValue(exec) + "\n";
    // Once the program is gone (the package purged), sessions skip the entry
    // instead of failing to start it at every login; the entry stays the
    // user's own.
    text += "TryExec=" + EscapeStringValue(programPath) + "\n";
    text += "Icon=" + EscapeStringValue(icon) + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

}  // namespace dialvane
