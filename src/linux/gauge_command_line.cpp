// Reading the gauge's own command line: usage, version or a normal start.

#include "linux/gauge_command_line.h"

#include <string_view>

namespace dialvane {

GaugeCommand ParseGaugeCommandLine(int argc, const char* const* argv) {
    if (argc <= 1) return GaugeCommand::Run;
    if (argc > 2) return GaugeCommand::Bad;
    const std::string_view argument = argv[1];
    if (argument == "-h" || argument == "--help") return GaugeCommand::Help;
    if (argument == "-V" || argument == "--version") return GaugeCommand::Version;
    return GaugeCommand::Bad;
}

std::string GaugeUsage(const std::string& program) {
    return "Usage: " + program + " [--help | --version]\n" +
           "Shows the desktop gauge of processor and memory load, or brings the running\n"
           "one forward. Everything else is done from its menu: right-click the dial or\n"
           "left-click its tray icon.\n";
}

}  // namespace dialvane
