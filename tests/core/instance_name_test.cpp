// The name by which a later start finds the running copy of its gauge.

#include "shell/instance_name.h"

#include <gtest/gtest.h>

#include <set>

namespace dialvane {
namespace {

TEST(InstanceName, IsTheFnv1aHashOfThePathInSixteenDigits) {
    // The published test vectors: every build, 32- or 64-bit, must agree, or
    // an installed copy and a portable one would each run a gauge.
    EXPECT_EQ(InstanceName(""), "cbf29ce484222325");
    EXPECT_EQ(InstanceName("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(InstanceName("foobar"), "85944171f73967e8");
    // Bytes above 127 count as they are, not sign-extended ("é" in UTF-8).
    EXPECT_EQ(InstanceName("\xC3\xA9"), "0ac21707b7181e01");
}

TEST(InstanceName, EveryOtherSettingsFileIsAnotherGauge) {
    const std::string paths[] = {
        "C:\\Users\\u\\AppData\\Local\\Dialvane\\Dialvane.ini",
        "C:\\Users\\u\\AppData\\Local\\Dialvane\\Gauge.ini",     // renamed program
        "C:\\Users\\v\\AppData\\Local\\Dialvane\\Dialvane.ini",  // another user
        "/home/u/.config/Dialvane/dialvane.ini",
        "/tmp/test-config/Dialvane/dialvane.ini",  // another configuration folder
        "/home/u/.config/Dialvane/" + std::string(300, 'x') + ".ini",
    };
    std::set<std::string> names;
    for (const auto& path : paths) {
        const std::string name = InstanceName(path);
        EXPECT_EQ(name.size(), 16u) << path;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
        EXPECT_EQ(InstanceName(path), name) << "not the same for the same file";
        names.insert(name);
    }
    EXPECT_EQ(names.size(), std::size(paths));
}

}  // namespace
}  // namespace dialvane
