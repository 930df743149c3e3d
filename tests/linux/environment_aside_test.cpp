// Environment variables set aside while Qt starts come back as the user had them.

#include "linux/environment_aside.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "env_guard.h"

namespace dialvane {
namespace {

std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(EnvironmentAsideTest, SetOrRemovedMeanwhileThenBackAsItWas) {
    constexpr const char* Name = "DIALVANE_ASIDE_TEST";
    const struct {
        std::optional<std::string> user, meanwhile;
    } cases[] = {
        {"2", std::nullopt}, {std::nullopt, std::nullopt}, {"wayland", "xcb"},
        {std::nullopt, "0"}, {"", std::nullopt},  // set but empty stays set
    };
    testing::EnvGuard guard(Name);
    for (const auto& c : cases) {
        guard.Set(c.user);
        {
            EnvironmentAside aside(Name, c.meanwhile);
            EXPECT_EQ(Get(Name), c.meanwhile);
            aside.Restore();
            EXPECT_EQ(Get(Name), c.user);
            ::setenv(Name, "changed later", 1);
        }
        // Put back once only: a later change survives the end of the aside.
        EXPECT_EQ(Get(Name), "changed later");
        guard.Set(c.user);
        { EnvironmentAside aside(Name, c.meanwhile); }
        EXPECT_EQ(Get(Name), c.user) << "not put back when it went";
    }
}

}  // namespace
}  // namespace dialvane
