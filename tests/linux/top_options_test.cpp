// dialvane-top's command line.

#include "linux/top_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialvane {
namespace {

using Action = TopOptions::Action;

TopOptions Parse(const std::vector<std::string_view>& args) {
    return ParseTopArguments(args);
}

TEST(ParseTopArgumentsTest, ReadingsRowsAndForm) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<long> count;
        std::optional<size_t> rows;
        bool tabs;
    };
    const Case cases[] = {
        {{}, std::nullopt, DefaultTableRows, false},
        {{"-n", "3"}, 3, DefaultTableRows, false},
        {{"-n", "1", "-n", "7"}, 7, DefaultTableRows, false},
        {{"-n", "9223372036854775807"}, 9223372036854775807L, DefaultTableRows, false},
        {{"--all"}, std::nullopt, std::nullopt, false},
        {{"--rows", "5"}, std::nullopt, 5, false},
        {{"--rows=7", "-n", "2"}, 2, 7, false},
        {{"--rows", "0"}, std::nullopt, 0, false},
        {{"--all", "--rows", "5"}, std::nullopt, 5, false},
        {{"--rows", "5", "--all"}, std::nullopt, std::nullopt, false},
        // Scripts get every row unless they ask for fewer.
        {{"--tabs"}, std::nullopt, std::nullopt, true},
        {{"--tabs", "--rows", "3"}, std::nullopt, 3, true},
        {{"-n", "2", "--all", "--tabs"}, 2, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const TopOptions o = Parse(c.args);
        EXPECT_EQ(o.Do, Action::Run) << o.Error;
        EXPECT_EQ(o.Count, c.count);
        EXPECT_EQ(o.Rows, c.rows);
        EXPECT_EQ(o.Tabs, c.tabs);
    }
}

TEST(ParseTopArgumentsTest, HelpAndVersion) {
    struct Case {
        std::vector<std::string_view> args;
        Action action;
    };
    const Case cases[] = {
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"-V"}, Action::Version},
        {{"-n", "3", "--help"}, Action::Help},
        {{"--help", "--bogus"}, Action::Help},
        {{"--version", "--help"}, Action::Version},
        {{"--bogus", "--help"}, Action::Usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(Parse(c.args).Do, c.action);
    }
}

TEST(ParseTopArgumentsTest, AnythingElseIsAUsageErrorThatSaysWhat) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "'--bogus'"},
        {{"5"}, "'5'"},
        {{"-n5"}, "'-n5'"},
        {{"--all=1"}, "'--all=1'"},
        {{"-n"}, "-n needs a count"},
        {{"-n", "0"}, "'0'"},
        {{"-n", "-2"}, "'-2'"},
        {{"-n", "x"}, "'x'"},
        {{"-n", "3x"}, "'3x'"},
        {{"-n", ""}, "''"},
        {{"-n", "99999999999999999999"}, "'99999999999999999999'"},
        {{"--rows"}, "--rows needs a number"},
        {{"--rows", "-1"}, "'-1'"},
        {{"--rows="}, "''"},
        {{"--rows=a"}, "'a'"},
        {{"-n", "2", "--tabs", "extra"}, "'extra'"},
        // What is quoted back is escaped like any name.
        {{"\n--x"}, "'\\n--x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const TopOptions o = Parse(c.args);
        EXPECT_EQ(o.Do, Action::Usage);
        EXPECT_NE(o.Error.find(c.error), std::string::npos) << o.Error;
        EXPECT_EQ(o.Error.find('\n'), std::string::npos) << o.Error;
    }
}

TEST(TopUsageTest, NamesEveryOption) {
    const std::string usage = TopUsage();
    EXPECT_TRUE(usage.starts_with("usage: dialvane-top "));
    EXPECT_TRUE(usage.ends_with("\n"));
    for (const char* option : {"-n COUNT", "--rows N", "--all", "--tabs", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace dialvane
