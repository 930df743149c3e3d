// The kept-open per-process stat files and the descriptor limit.

#include "linux/stat_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linux/unique_fd.h"

namespace dialvane {
namespace {

// A child that sleeps until it is killed; killed and reaped at the end.
class SleepingChild {
  public:
    SleepingChild() : pid_(fork()) {
        if (pid_ == 0) {
            pause();
            _exit(0);
        }
    }
    ~SleepingChild() { End(); }
    pid_t pid() const { return pid_; }
    void End() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_;
};

// The numbers of this process's descriptors open on /proc/<pid>/stat.
std::vector<int> DescriptorsOn(pid_t pid) {
    const std::string target = "/proc/" + std::to_string(pid) + "/stat";
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(entry.path(), ec) == target) {
            found.push_back(std::stoi(entry.path().filename().string()));
        }
    }
    return found;
}

class StatFilesTest : public ::testing::Test {
  protected:
    UniqueFd proc{open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    char buf[1024];

    std::string ReadOnePass(StatFiles& files, pid_t pid) {
        files.BeginPass();
        ssize_t n = files.Read(proc.get(), uint32_t(pid), buf, sizeof buf);
        files.EndPass();
        return n > 0 ? std::string(buf, size_t(n)) : std::string();
    }
};

TEST_F(StatFilesTest, KeepsTheFileOpenAboveTheLowestNumberAndReadsItAgain) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const int lowest = limit.rlim_cur > 600 ? 512 : 0;
    SleepingChild child;
    StatFiles files(100, lowest);
    const std::string prefix = std::to_string(child.pid()) + " (";
    EXPECT_EQ(ReadOnePass(files, child.pid()).rfind(prefix, 0), 0u);
    auto kept = DescriptorsOn(child.pid());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_GE(kept[0], lowest);
    EXPECT_EQ(files.KeptOpen(), 1u);
    // The second pass reads through the same descriptor.
    EXPECT_EQ(ReadOnePass(files, child.pid()).rfind(prefix, 0), 0u);
    EXPECT_EQ(DescriptorsOn(child.pid()), kept);
}

TEST_F(StatFilesTest, EndedProcessReadsAsGoneAndItsFileIsClosed) {
    SleepingChild child;
    StatFiles files(100, 0);
    ASSERT_FALSE(ReadOnePass(files, child.pid()).empty());
    child.End();
    // Still listed (say the listing came just before it ended): gone all the same.
    EXPECT_EQ(ReadOnePass(files, child.pid()), "");
    EXPECT_EQ(files.KeptOpen(), 0u);
}

TEST_F(StatFilesTest, FilesOfProcessesNotListedAreClosedAtTheEndOfThePass) {
    SleepingChild a, b;
    StatFiles files(100, 0);
    files.BeginPass();
    EXPECT_GT(files.Read(proc.get(), uint32_t(a.pid()), buf, sizeof buf), 0);
    EXPECT_GT(files.Read(proc.get(), uint32_t(b.pid()), buf, sizeof buf), 0);
    files.EndPass();
    EXPECT_EQ(files.KeptOpen(), 2u);
    EXPECT_FALSE(ReadOnePass(files, b.pid()).empty());
    EXPECT_EQ(files.KeptOpen(), 1u);
    EXPECT_TRUE(DescriptorsOn(a.pid()).empty());
    EXPECT_EQ(DescriptorsOn(b.pid()).size(), 1u);
}

TEST_F(StatFilesTest, BeyondTheKeepLimitFilesAreOpenedReadAndClosed) {
    SleepingChild a, b;
    StatFiles files(1, 0);
    files.BeginPass();
    EXPECT_GT(files.Read(proc.get(), uint32_t(a.pid()), buf, sizeof buf), 0);
    EXPECT_GT(files.Read(proc.get(), uint32_t(b.pid()), buf, sizeof buf), 0);
    files.EndPass();
    EXPECT_EQ(files.KeptOpen(), 1u);
    EXPECT_EQ(DescriptorsOn(a.pid()).size(), 1u);
    EXPECT_TRUE(DescriptorsOn(b.pid()).empty());
}

TEST_F(StatFilesTest, OutOfDescriptorsGivesKeptOnesBackAndStillReads) {
    SleepingChild a, b;
    // In a child: every descriptor below a small limit is taken once a's
    // file is kept; b is read all the same, and nothing more is kept.
    pid_t tester = fork();
    if (tester == 0) {
        rlimit small{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &small) != 0) _exit(1);
        StatFiles files(100, 0);
        char buf[1024];
        files.BeginPass();
        if (files.Read(proc.get(), uint32_t(a.pid()), buf, sizeof buf) <= 0) _exit(2);
        for (int fd; (fd = dup(0)) >= 0;) {
        }
        if (files.Read(proc.get(), uint32_t(b.pid()), buf, sizeof buf) <= 0) _exit(3);
        files.EndPass();
        _exit(files.KeepLimit() == 0 && files.KeptOpen() == 0 ? 0 : 4);
    }
    int status = 0;
    waitpid(tester, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: limit, 2: first read, 3: second read, 4: kept";
}

}  // namespace
}  // namespace dialvane
