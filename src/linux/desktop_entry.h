#pragma once
// The XDG autostart entry of the gauge: reading whether it registers the
// program, and writing its text. Plain text in, plain text out; the files
// themselves are the callers' business.

#include <cstddef>
#include <string>
#include <string_view>

namespace dialvane {

// True when `entry`, the bytes of a desktop entry file, starts a program at
// login: its "[Desktop Entry]" group has a non-empty Exec key and no Hidden
// key equal to "true". Comments, other groups, localised keys ("Exec[de]")
// and CR LF line ends are understood; blanks around "=" are ignored.
bool AutostartEntryRegisters(std::string_view entry);

// The most of an autostart entry that is read: real ones are a few hundred bytes.
inline constexpr std::size_t MaxAutostartEntrySize = 64 * 1024;

// `argument` as one argument of an Exec key, before the key's own string
// escapes: in double quotes, with '"', '`', '$' and '\' escaped by a
// backslash, and every '%' doubled so that no field code is read into it.
std::string QuoteExecArgument(std::string_view argument);

// `value` escaped as a desktop entry string value: '\' as "\\", and line
// feed, carriage return and tab as "\n", "\r" and "\t".
std::string EscapeStringValue(std::string_view value);

// The whole entry that starts the program at `programPath` at login, named
// `name`, with `comment` as its description and the theme icon `icon`. A
// path holding '%' is started through /usr/bin/env, the form GLib-based
// sessions accept too. Its TryExec names the program, so that a session
// skips the entry once the program is gone.
std::string AutostartEntryText(std::string_view name, std::string_view programPath,
                               std::string_view comment, std::string_view icon);

}  // namespace dialvane
