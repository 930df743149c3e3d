// Fuzzes what dialvane-top does with the names processes choose: escaping,
// cutting to a column and finding the full name in cmdline bytes. The first
// byte is the column width, the next ShortNameBytes the short name, the rest
// the cmdline, its last line the executable's path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "linux/printable_name.h"
#include "linux/proc_parse.h"

using namespace dialvane;

namespace {

// The escapes read back.
std::string Unescape(std::string_view text) {
    static const std::string_view Named = "abtnvfr", Bytes = "\a\b\t\n\v\f\r";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        FUZZ_CHECK(i + 1 < text.size());
        const char kind = text[++i];
        if (kind == '\\') {
            out += '\\';
        } else if (kind == 'x') {
            FUZZ_CHECK(i + 2 < text.size());
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            FUZZ_CHECK(Named.find(kind) != Named.npos);
            out += Bytes[Named.find(kind)];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t width = data[0] % 64;
    const std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);

    // Nothing a terminal acts on is left, escaping again finds only the
    // backslashes, and the bytes read back.
    const std::string escaped = EscapeName(name);
    std::string doubled;
    for (char c : escaped) {
        FUZZ_CHECK(uint8_t(c) >= 0x20 && c != 0x7F);
        doubled += c == '\\' ? "\\\\" : std::string(1, c);
    }
    FUZZ_CHECK(EscapeName(escaped) == doubled);
    FUZZ_CHECK(Unescape(escaped) == name);

    // Within the width; whole when it fits, else a start of it and the marker.
    const FittedName fitted = FitName(name, width);
    FUZZ_CHECK(fitted.Width <= width && TextWidth(fitted.Text) == fitted.Width);
    if (TextWidth(escaped) <= width) {
        FUZZ_CHECK(fitted.Text == escaped);
    } else if (width > 0) {
        FUZZ_CHECK(fitted.Text.ends_with('+'));
        const std::string_view start(fitted.Text.data(), fitted.Text.size() - 1);
        FUZZ_CHECK(escaped.starts_with(start));
        FUZZ_CHECK(name.starts_with(Unescape(start)));
    }

    // The full name begins with the short name and is a piece of the texts.
    if (name.size() < ShortNameBytes) return 0;
    const std::string_view shortName = name.substr(0, ShortNameBytes);
    std::string_view cmdline = name.substr(ShortNameBytes), exe;
    if (const size_t line = cmdline.rfind('\n'); line != cmdline.npos) {
        exe = cmdline.substr(line + 1);
        exe = exe.substr(0, exe.find('\0'));  // a link's target holds none
        cmdline = cmdline.substr(0, line);
    }
    const std::string_view full = FullProcessName(shortName, cmdline, exe);
    FUZZ_CHECK(full.starts_with(shortName));
    const auto inside = [&](std::string_view text) {
        return full.data() >= text.data() && full.data() + full.size() <= text.data() + text.size();
    };
    FUZZ_CHECK(inside(shortName) || inside(cmdline) || inside(exe));
    // An argument never runs past its NUL.
    FUZZ_CHECK(full == shortName || full.find('\0') == full.npos);
    return 0;
}
