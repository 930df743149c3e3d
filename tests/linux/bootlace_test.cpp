// The bootlace program as the gauge starts it: its arguments, the entry it
// writes or removes, its exit codes.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "linux/bootlace_exit.h"
#include "linux/desktop_entry.h"
#include "spawned_program.h"

extern char** environ;

namespace dialvane {
namespace {

namespace fs = std::filesystem;

const std::string Bootlace = DIALVANE_BOOTLACE;

class BootlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/bootlace-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        config_ = dir_ / "config home";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs bootlace with `args`, XDG_CONFIG_HOME = `config` and the data
    // folders of the icon theme in the test's folder, and the variables
    // `more` ("NAME=value"); its exit code.
    int Run(const std::vector<std::string>& args, const fs::path& config,
            const std::vector<std::string>& more = {}) const {
        std::vector<std::string> own{"XDG_CONFIG_HOME=" + config.string(),
                                     "XDG_DATA_HOME=" + (dir_ / "data home").string(),
                                     "XDG_DATA_DIRS=" + (dir_ / "data").string()};
        own.insert(own.end(), more.begin(), more.end());
        return testing::SpawnedRun{Bootlace, args, testing::EnvironmentWith(own), "", ""}.Run();
    }
    int Run(const std::vector<std::string>& args) const { return Run(args, config_); }

    fs::path Entry(const std::string& title) const {
        return config_ / "autostart" / (title + ".desktop");
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    fs::path config_;
};

TEST_F(BootlaceTest, OneWritesTheEntryThatStartsTheProgramAndZeroRemovesIt) {
    const std::string program = (dir_ / "my programs" / "dialvane").string();
    ASSERT_EQ(Run({"1", "dialvane", program}), 0);
    const std::string entry = Read(Entry("dialvane"));
    EXPECT_TRUE(AutostartEntryRegisters(entry)) << entry;
    EXPECT_NE(entry.find("\nExec=\"" + program + "\"\n"), std::string::npos) << entry;

    // Written again: still one entry, nothing left beside it.
    ASSERT_EQ(Run({"1", "dialvane", program}), 0);
    EXPECT_EQ(
        std::distance(fs::directory_iterator(config_ / "autostart"), fs::directory_iterator()), 1);

    ASSERT_EQ(Run({"0", "dialvane"}), 0);
    EXPECT_FALSE(fs::exists(Entry("dialvane")));
    EXPECT_EQ(Run({"0", "dialvane"}), 0) << "an entry already gone counts as removed";
}

TEST_F(BootlaceTest, TheEntryShowsTheProgramsIconOnceTheThemeHasIt) {
    const auto icon = [&] {
        const std::string entry = Read(Entry("dialvane"));
        const auto from = entry.find("\nIcon=");
        return from == std::string::npos
                   ? "<missing>"
                   : entry.substr(from + 6, entry.find('\n', from + 1) - from - 6);
    };
    ASSERT_EQ(Run({"1", "dialvane", "/x/dialvane"}), 0);
    EXPECT_EQ(icon(), "utilities-system-monitor");

    const fs::path apps = dir_ / "data" / "icons" / "hicolor" / "48x48" / "apps";
    fs::create_directories(apps);
    std::ofstream(apps / "dialvane.png") << "png";
    ASSERT_EQ(Run({"1", "dialvane", "/x/dialvane"}), 0);
    EXPECT_EQ(icon(), "dialvane");
}

TEST_F(BootlaceTest, ARenamedProgramGetsAnEntryOfItsOwnName) {
    const std::string program = (dir_ / "Gauge copy").string();
    ASSERT_EQ(Run({"1", "Gauge copy", program}), 0);
    EXPECT_TRUE(AutostartEntryRegisters(Read(Entry("Gauge copy"))));
    EXPECT_FALSE(fs::exists(Entry("dialvane")));
    ASSERT_EQ(Run({"0", "Gauge copy"}), 0);
    EXPECT_FALSE(fs::exists(Entry("Gauge copy")));
}

TEST_F(BootlaceTest, NeverRunsTheProgramItRegisters) {
    const fs::path marker = dir_ / "ran";
    const fs::path program = dir_ / "program";
    std::ofstream(program) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    const std::string sneaky = program.string() + "; touch " + marker.string();
    ASSERT_EQ(Run({"1", "dialvane", program.string()}), 0);
    ASSERT_EQ(Run({"1", "sneaky", sneaky}), 0);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(BootlaceTest, WithoutATitleItRegistersTheGaugeBesideItself) {
    ASSERT_EQ(Run({"1"}), 0);
    const std::string beside = fs::path(Bootlace).parent_path().string() + "/dialvane";
    EXPECT_NE(Read(Entry("dialvane")).find("\nExec=\"" + beside + "\"\n"), std::string::npos);
    ASSERT_EQ(Run({"0"}), 0);
    EXPECT_FALSE(fs::exists(Entry("dialvane")));
}

// Each refusal has its own exit code, for the gauge to tell the person why.
TEST_F(BootlaceTest, RefusesWhatItCannotDoWithoutTouchingAnything) {
    std::ofstream(dir_ / "plain file") << "x";
    struct Case {
        std::vector<std::string> args;
        fs::path config;
        int code;
    } cases[] = {
        {{}, config_, BootlaceBadArguments},
        {{"2"}, config_, BootlaceBadArguments},
        {{"1", "dialvane"}, config_, BootlaceBadArguments},
        {{"1", "dialvane", "/x", "extra"}, config_, BootlaceBadArguments},
        {{"0", "dialvane", "/x"}, config_, BootlaceBadArguments},
        {{"1", "dialvane", "relative/dialvane"}, config_, BootlaceBadArguments},
        {{"1", "dialvane", ""}, config_, BootlaceBadArguments},
        {{"1", "../escape", "/x"}, config_, BootlaceBadTitle},
        {{"1", "a/b", "/x"}, config_, BootlaceBadTitle},
        {{"0", ".."}, config_, BootlaceBadTitle},
        // A program renamed ".dv" has an empty title.
        {{"1", "", "/x/.dv"}, config_, BootlaceBadTitle},
        {{"0", ""}, config_, BootlaceBadTitle},
        {{"1", "dialvane", "/x"}, dir_ / "plain file" / "config", BootlaceWriteFailed},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += "[" + a + "] ";
        SCOPED_TRACE(line + "in " + c.config.string());
        EXPECT_EQ(Run(c.args, c.config), c.code);
    }
    EXPECT_FALSE(fs::exists(config_));
    EXPECT_FALSE(fs::exists(dir_ / "escape.desktop"));
}

// Failures that hold for root too, who may write where the mode bits say no:
// a plain file where the autostart folder should be, a folder named like the
// entry, and no absolute configuration folder at all.
TEST_F(BootlaceTest, AnEntryThatCannotBeWrittenOrRemovedIsReported) {
    fs::create_directories(config_);
    std::ofstream(config_ / "autostart") << "not a folder";
    EXPECT_EQ(Run({"1", "dialvane", "/x/dialvane"}), BootlaceWriteFailed);
    EXPECT_EQ(Read(config_ / "autostart"), "not a folder");
    EXPECT_EQ(Run({"0", "dialvane"}), BootlaceDone) << "nothing can be there to remove";
    fs::remove(config_ / "autostart");

    fs::create_directories(Entry("dialvane") / "inside");
    EXPECT_EQ(Run({"1", "dialvane", "/x/dialvane"}), BootlaceWriteFailed);
    EXPECT_EQ(Run({"0", "dialvane"}), BootlaceWriteFailed);
    EXPECT_TRUE(fs::is_directory(Entry("dialvane") / "inside"));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(config_ / "autostart"), fs::directory_iterator()), 1)
        << "a temporary was left behind";

    const std::vector<std::string> noHome{"HOME=relative"};
    EXPECT_EQ(Run({"1", "dialvane", "/x/dialvane"}, "relative", noHome), BootlaceNoAutostartFolder);
    EXPECT_EQ(Run({"0", "dialvane"}, "", noHome), BootlaceNoAutostartFolder);
}

TEST(BootlaceMessage, EachExitCodeSaysWhatWentWrong) {
    const std::string prefix = "Start at login failed: ";
    const std::pair<std::optional<int32_t>, std::string> table[] = {
        {BootlaceBadArguments, "bootlace did not accept the arguments it was given."},
        {BootlaceBadTitle,
         "the program's name (up to its first full stop) is empty or no plain file name, so no "
         "autostart entry can be named after it. Rename the program, for example to dialvane, "
         "and try again."},
        {BootlaceWriteFailed,
         "the autostart entry could not be written or removed in /home/u/.config/autostart. "
         "Check that it is a folder you may write to."},
        {BootlaceNoAutostartFolder,
         "there is no autostart folder, as neither XDG_CONFIG_HOME nor HOME names an absolute "
         "folder."},
        {1, "bootlace ended with exit code 1."},
        {127, "bootlace ended with exit code 127."},
        {std::nullopt, "bootlace did not finish in time."},
    };
    for (const auto& [code, text] : table) {
        SCOPED_TRACE(code.value_or(-1));
        EXPECT_EQ(BootlaceMessage(code, "/home/u/.config/autostart"), prefix + text);
    }
    EXPECT_EQ(BootlaceMessage(BootlaceWriteFailed, ""),
              prefix +
                  "the autostart entry could not be written or removed in the autostart folder. "
                  "Check that it is a folder you may write to.");
}

}  // namespace
}  // namespace dialvane
