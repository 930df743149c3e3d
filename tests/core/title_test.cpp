// The application title taken from the executable's name.

#include "shell/title.h"

#include <gtest/gtest.h>

namespace dialvane {
namespace {

// Runs a table of executable names through ApplicationTitle: folders and everything from the
// name's first dot are dropped, the first letter keeps its case and the rest become lower case, so
// "DialVane" gives "Dialvane".
TEST(ApplicationTitle, FollowsTheExecutableName) {
    struct Case {
        const char* exe;
        const char* title;
    } cases[] = {
        {"Dialvane.exe", "Dialvane"},
        {"DIALVANE.EXE", "Dialvane"},
        {"dialvane", "dialvane"},
        {"My.Gauge.exe", "My"},
        {"C:\\Program Files\\Dialvane\\Gauge.exe", "Gauge"},
        {"/usr/local/bin/DialVane", "Dialvane"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.exe), c.title) << c.exe;
}

}  // namespace
}  // namespace dialvane
