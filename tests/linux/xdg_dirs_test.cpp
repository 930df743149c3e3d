// The configuration and autostart folders from the environment.

#include "linux/xdg_dirs.h"

#include <gtest/gtest.h>

#include "env_guard.h"

namespace dialvane {
namespace {

using testing::EnvGuard;

// Checks how environment variables and a title become paths, one table row at a time. The first
// test sets both variables for each row and expects ConfigHome and AutostartFolder to agree, the
// second being the first plus "/autostart", or both to be empty. The second test holds the
// configuration folder still and varies only the title given to AutostartEntryPath.
TEST(ConfigHomeTest, XdgConfigHomeWhenAbsoluteElseHomeConfig) {
    EnvGuard xdg("XDG_CONFIG_HOME");
    EnvGuard home("HOME");
    struct Case {
        std::optional<std::string> xdg, home, expected;
    } cases[] = {
        {"/x/conf", "/home/u", "/x/conf"},
        {std::nullopt, "/home/u", "/home/u/.config"},
        {std::nullopt, "/home/u/", "/home/u/.config"},
        {"", "/home/u", "/home/u/.config"},
        {"relative/conf", "/home/u", "/home/u/.config"},
        {std::nullopt, "/", "/.config"},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "relative-home", std::nullopt},
        {"/x/conf", std::nullopt, "/x/conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("<unset>") + " / " + c.home.value_or("<unset>"));
        // Both variables are set for every row, so no row depends on what the one before it left.
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(ConfigHome(), c.expected);
        EXPECT_EQ(AutostartFolder(),
                  c.expected ? std::optional(*c.expected + "/autostart") : std::nullopt);
    }
}

// A title must work as a single file name: spaces and leading dots pass, while an empty title, "."
// and "..", a slash or a NUL byte give no path. The NUL case passes its length of 3, as the string
// would otherwise end at "a", a plain title.
TEST(AutostartEntryPathTest, OnlyPlainTitlesNameAnEntry) {
    EnvGuard xdg("XDG_CONFIG_HOME");
    xdg.Set("/c");
    struct Case {
        std::string title;
        std::optional<std::string> expected;
    } cases[] = {
        {"dialvane", "/c/autostart/dialvane.desktop"},
        {"My gauge", "/c/autostart/My gauge.desktop"},
        {"..x", "/c/autostart/..x.desktop"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"../evil", std::nullopt},
        {"a/b", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(AutostartEntryPath(c.title), c.expected);
    }
}

}  // namespace
}  // namespace dialvane
