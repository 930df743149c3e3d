// The gauge's command line: usage and version, and nothing else.

#include "linux/gauge_command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace dialvane {
namespace {

TEST(GaugeCommandLineTest, OnlyHelpAndVersionAreOptions) {
    struct Case {
        std::vector<const char*> args;
        GaugeCommand command;
    };
    const Case cases[] = {
        {{"dialvane"}, GaugeCommand::Run},
        {{}, GaugeCommand::Run},
        {{"dialvane", "--help"}, GaugeCommand::Help},
        {{"dialvane", "-h"}, GaugeCommand::Help},
        {{"dialvane", "--version"}, GaugeCommand::Version},
        {{"dialvane", "-V"}, GaugeCommand::Version},
        {{"dialvane", "--help", "--version"}, GaugeCommand::Bad},
        {{"dialvane", "--helpme"}, GaugeCommand::Bad},
        {{"dialvane", "-display"}, GaugeCommand::Bad},
        {{"dialvane", ""}, GaugeCommand::Bad},
        {{"dialvane", "help"}, GaugeCommand::Bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "(none)");
        EXPECT_EQ(ParseGaugeCommandLine(int(c.args.size()), c.args.data()), c.command);
    }
}

TEST(GaugeCommandLineTest, UsageNamesTheProgramAndBothOptions) {
    const std::string usage = GaugeUsage("/opt/x/dialvane");
    EXPECT_EQ(usage.rfind("Usage: /opt/x/dialvane [--help | --version]\n", 0), 0u);
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace dialvane
