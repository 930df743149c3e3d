// Reading dialvane-top's command line.

#include "linux/top_options.h"

#include <charconv>

#include "linux/printable_name.h"

namespace dialvane {

namespace {

template <typename T>
std::optional<T> Number(std::string_view text, T least) {
    T value{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() ||
        value < least) {
        return std::nullopt;
    }
    return value;
}

TopOptions Only(TopOptions::Action action, std::string error = {}) {
    TopOptions options;
    options.Do = action;
    options.Error = std::move(error);
    return options;
}

TopOptions Wrong(std::string error) {
    return Only(TopOptions::Action::Usage, std::move(error));
}

}  // namespace

TopOptions ParseTopArguments(const std::vector<std::string_view>& args) {
    TopOptions options;
    bool rowsChosen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            return Only(TopOptions::Action::Help);
        } else if (arg == "-V" || arg == "--version") {
            return Only(TopOptions::Action::Version);
        } else if (arg == "-n") {
            if (i + 1 == args.size()) return Wrong("-n needs a count");
            options.Count = Number<long>(args[++i], 1);
            if (!options.Count) {
                return Wrong("-n needs a count above 0, not '" + EscapeName(args[i]) + "'");
            }
        } else if (arg == "--rows" || arg.starts_with("--rows=")) {
            std::string_view value;
            if (arg != "--rows") {
                value = arg.substr(7);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return Wrong("--rows needs a number");
            }
            options.Rows = Number<size_t>(value, 0);
            if (!options.Rows) {
                return Wrong("--rows needs a number, not '" + EscapeName(value) + "'");
            }
            rowsChosen = true;
        } else if (arg == "--all") {
            options.Rows.reset();
            rowsChosen = true;
        } else if (arg == "--tabs") {
            options.Tabs = true;
        } else {
            return Wrong("unknown argument '" + EscapeName(arg) + "'");
        }
    }
    if (!rowsChosen && !options.Tabs) options.Rows = DefaultTableRows;
    return options;
}

std::string TopUsage() {
    return "usage: dialvane-top [-n COUNT] [--rows N | --all] [--tabs]\n"
           "       dialvane-top --help | --version\n"
           "Prints, once a second, the processor and memory load as the gauge dialvane\n"
           "reads them, then the processes they come from, busiest first.\n"
           "  -n COUNT   stop after COUNT readings (default: run until interrupted)\n"
           "  --rows N   show the first N rows of each reading (default 20)\n"
           "  --all      show every row\n"
           "  --tabs     for scripts: no header, one tab-separated line per row\n"
           "             (name, PID, share, state), every row unless --rows is given\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n";
}

}  // namespace dialvane
