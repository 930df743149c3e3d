#pragma once
// What the gauge's own command line asks for. The gauge takes no options
// beyond asking for its usage or version, which work without a display.

#include <string>

namespace dialvane {

enum class GaugeCommand {
    Run,      // no arguments: show the gauge
    Help,     // -h, --help: usage on standard output, exit 0
    Version,  // -V, --version: the version on standard output, exit 0
    Bad,      // anything else: usage on standard error, exit 2
};

GaugeCommand ParseGaugeCommandLine(int argc, const char* const* argv);

// The usage text, ending in a newline; `program` as it was started.
std::string GaugeUsage(const std::string& program);

}  // namespace dialvane
