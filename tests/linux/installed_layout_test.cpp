// The public link of an installed gauge: the path shape, and the link that
// must really lead to the program.

#include "linux/installed_layout.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace dialvane {
namespace {

namespace fs = std::filesystem;

TEST(LauncherLinkCandidateTest, PrefixLibFolderNameGivesPrefixBinName) {
    const struct Case {
        const char* real;
        std::optional<std::string> link;
    } cases[] = {
        {"/usr/lib/dialvane/dialvane", "/usr/bin/dialvane"},
        {"/usr/local/lib/dialvane/gauge", "/usr/local/bin/gauge"},
        {"/opt/x y/lib/pkg/dial vane", "/opt/x y/bin/dial vane"},
        {"/lib/dialvane/dialvane", "/bin/dialvane"},
        {"/usr/lib/dialvane", std::nullopt},  // no private folder
        {"/usr/lib64/dialvane/dialvane", std::nullopt},
        {"/usr/xlib/dialvane/dialvane", std::nullopt},
        {"/usr/lib/dialvane/", std::nullopt},
        {"/usr/lib/../dialvane", std::nullopt},
        {"/usr/lib//dialvane", std::nullopt},
        {"/home/u/build/dialvane", std::nullopt},
        {"usr/lib/dialvane/dialvane", std::nullopt},
        {"/dialvane", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.real);
        EXPECT_EQ(LauncherLinkCandidate(c.real), c.link);
    }
}

class LaunchPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/launch-path-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = fs::canonical(pattern);
        program_ = root_ / "lib" / "dialvane" / "dialvane";
        link_ = root_ / "bin" / "dialvane";
        fs::create_directories(root_ / "lib" / "dialvane");
        fs::create_directories(root_ / "bin");
        std::ofstream(program_) << "program";
        std::ofstream(root_ / "other") << "other";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    fs::path program_;
    fs::path link_;
};

TEST_F(LaunchPathTest, TheLinkOnlyWhenItLeadsToTheProgram) {
    EXPECT_EQ(LaunchPath(program_.string()), program_.string()) << "no link";

    fs::create_symlink("../lib/dialvane/dialvane", link_);
    EXPECT_EQ(LaunchPath(program_.string()), link_.string()) << "relative link";
    fs::remove(link_);
    fs::create_symlink(program_, link_);
    EXPECT_EQ(LaunchPath(program_.string()), link_.string()) << "absolute link";

    fs::remove(link_);
    fs::create_symlink(root_ / "other", link_);
    EXPECT_EQ(LaunchPath(program_.string()), program_.string()) << "link elsewhere";
    fs::remove(link_);
    fs::create_symlink(root_ / "gone", link_);
    EXPECT_EQ(LaunchPath(program_.string()), program_.string()) << "dangling link";
    fs::remove(link_);
    std::ofstream(link_) << "a copy";
    EXPECT_EQ(LaunchPath(program_.string()), program_.string()) << "another file";
}

}  // namespace
}  // namespace dialvane
