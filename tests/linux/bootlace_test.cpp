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
#include <string>
#include <vector>

#include "linux/desktop_entry.h"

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
    // folders of the icon theme in the test's folder; its exit code.
    int Run(const std::vector<std::string>& args, const fs::path& config) const {
        const std::vector<std::string> own{"XDG_CONFIG_HOME=" + config.string(),
                                           "XDG_DATA_HOME=" + (dir_ / "data home").string(),
                                           "XDG_DATA_DIRS=" + (dir_ / "data").string()};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string var(*e);
            const auto mine = [&](const std::string& o) {
                return var.rfind(o.substr(0, o.find('=') + 1), 0) == 0;
            };
            if (std::none_of(own.begin(), own.end(), mine)) env.push_back(var);
        }
        env.insert(env.end(), own.begin(), own.end());
        std::vector<std::string> argv{Bootlace};
        argv.insert(argv.end(), args.begin(), args.end());
        auto pointers = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            for (auto& s : v) p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        auto argp = pointers(argv);
        auto envp = pointers(env);
        pid_t pid = 0;
        if (::posix_spawn(&pid, Bootlace.c_str(), nullptr, nullptr, argp.data(), envp.data()) !=
            0) {
            return -1;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST_F(BootlaceTest, RefusesWhatItCannotDoWithoutTouchingAnything) {
    std::ofstream(dir_ / "plain file") << "x";
    struct Case {
        std::vector<std::string> args;
        fs::path config;
        int code;
    } cases[] = {
        {{}, config_, 2},
        {{"2"}, config_, 2},
        {{"1", "dialvane"}, config_, 2},
        {{"1", "dialvane", "/x", "extra"}, config_, 2},
        {{"0", "dialvane", "/x"}, config_, 2},
        {{"1", "../escape", "/x"}, config_, 1},
        {{"1", "a/b", "/x"}, config_, 1},
        {{"0", ".."}, config_, 1},
        {{"1", "dialvane", "relative/dialvane"}, config_, 1},
        {{"1", "dialvane", ""}, config_, 1},
        {{"1", "dialvane", "/x"}, dir_ / "plain file" / "config", 1},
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

}  // namespace
}  // namespace dialvane
