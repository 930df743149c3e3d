// Programs started and left running: how they end, where and as what they
// run, and that the gauge's end does not take them along.

#include "linux/started_program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "temp_folder.h"

namespace dialvane {
namespace {

using namespace std::chrono_literals;

std::optional<ProgramExit> WaitForEnd(StartedProgram& program) {
    for (int i = 0; i < 500; ++i) {
        if (auto ended = program.Ended()) return ended;
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool AppearsWithin(const std::filesystem::path& file, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        if (std::filesystem::exists(file) && !Contents(file).empty()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(StartedProgramTest, TellsHowTheProgramEnded) {
    struct Case {
        const char* script;
        ProgramExit exit;
        bool failed;
    };
    const Case cases[] = {
        {"exit 0", {0, 0}, false},
        {"exit 3", {3, 0}, true},
        {"kill -KILL $$", {0, SIGKILL}, true},
        // Ignored by the gauge's toolkit perhaps, but not by what it starts.
        {"kill -PIPE $$", {0, SIGPIPE}, true},
    };
    for (const Case& c : cases) {
        auto program = StartedProgram::Start("/bin/sh", {"-c", c.script}, "/");
        ASSERT_TRUE(program) << c.script;
        const auto ended = WaitForEnd(*program);
        ASSERT_TRUE(ended) << c.script;
        EXPECT_EQ(*ended, c.exit) << c.script;
        EXPECT_EQ(ended->Failed(), c.failed) << c.script;
        EXPECT_EQ(program->Ended(), ended) << "asked again: " << c.script;
    }
}

TEST(StartedProgramTest, AProgramThatCannotRunIsNotStarted) {
    testing::TempFolder folder("started");
    const auto notExecutable = folder.Path() / "monitor";
    std::ofstream(notExecutable) << "#!/bin/sh\n";
    EXPECT_FALSE(StartedProgram::Start(notExecutable, {}, "/"));
    EXPECT_FALSE(StartedProgram::Start((folder.Path() / "absent").string(), {}, "/"));
    EXPECT_FALSE(StartedProgram::Start("/bin/true", {}, (folder.Path() / "no folder").string()));
}

TEST(StartedProgramTest, RunsInTheFolderGivenAsASessionOfItsOwn) {
    testing::TempFolder folder("started");
    const auto written = folder.Path() / "ran";
    // Its folder, whether it leads its own session, and its arguments.
    auto program = StartedProgram::Start(
        "/bin/sh",
        {"-c", "echo \"$PWD $(cut -d' ' -f6 /proc/$$/stat) $$ $1\" > ran", "sh", "two words"},
        folder.Path().string());
    ASSERT_TRUE(program);
    ASSERT_TRUE(WaitForEnd(*program));
    std::istringstream line(Contents(written));
    std::string where, session, pid, rest;
    line >> where >> session >> pid;
    std::getline(line >> std::ws, rest);
    EXPECT_EQ(where, folder.Path().string());
    EXPECT_EQ(session, pid);
    EXPECT_EQ(rest, "two words");
}

TEST(StartedProgramTest, RunsOnAfterItsOwnerIsGoneAndIsReapedWhenItEnds) {
    testing::TempFolder folder("started");
    pid_t pid = 0;
    {
        auto program = StartedProgram::Start(
            "/bin/sh", {"-c", "echo $$ > pid; sleep 0.5; echo done > later"}, folder.Path());
        ASSERT_TRUE(program);
        ASSERT_TRUE(AppearsWithin(folder.Path() / "pid", 5s));
        pid = std::stoi(Contents(folder.Path() / "pid"));
        EXPECT_FALSE(program->Ended());
    }
    EXPECT_TRUE(AppearsWithin(folder.Path() / "later", 10s)) << "ended with its owner";
    // No zombie is left: the waiter took its status.
    bool reaped = false;
    for (int i = 0; i < 250 && !reaped; ++i) {
        reaped = kill(pid, 0) != 0 && errno == ESRCH;
        if (!reaped) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(reaped);
}

}  // namespace
}  // namespace dialvane
