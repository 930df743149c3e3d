#pragma once
// dialvane-top's command line, read apart from running it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialvane {

// Rows of one reading in the table when none are asked for: a screenful.
inline constexpr size_t DefaultTableRows = 20;

struct TopOptions {
    enum class Action { Run, Help, Version, Usage };
    Action Do = Action::Run;
    std::optional<long> Count;   // readings to print; none: until interrupted
    std::optional<size_t> Rows;  // rows of each reading; none: every row
    bool Tabs = false;           // tab-separated rows for scripts instead of the table
    std::string Error;           // with Usage: what was wrong
    friend bool operator==(const TopOptions&, const TopOptions&) = default;
};

// The arguments after the program's name, read left to right:
//   -n COUNT        COUNT readings, COUNT > 0
//   --rows N        the first N rows of each reading (--rows=N too)
//   --all           every row
//   --tabs          tab-separated rows
//   -h, --help      Help;  -V, --version  Version
// Of --rows and --all the last one counts; without either the table shows
// DefaultTableRows rows and --tabs every row. The first argument that is none
// of these, or a missing or malformed number, gives Usage with an Error; a
// --help or --version before it still wins.
TopOptions ParseTopArguments(const std::vector<std::string_view>& args);

// The usage text, ending in a newline.
std::string TopUsage();

}  // namespace dialvane
