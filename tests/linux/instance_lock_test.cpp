// The running copy's private folder and its lock.

#include "linux/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "env_guard.h"
#include "read_only_folder.h"
#include "temp_folder.h"

extern char** environ;

namespace dialvane {
namespace {

namespace fs = std::filesystem;
using testing::EnvGuard;

class InstanceLockTest : public ::testing::Test {
  protected:
    static mode_t Mode(const fs::path& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }

    // A folder with exactly `mode`, past the umask.
    static void Folder(const fs::path& path, mode_t mode) {
        ::mkdir(path.c_str(), mode);
        ::chmod(path.c_str(), mode);
    }

    testing::TempFolder folder_{"instance-lock-test"};
    const fs::path dir_ = folder_.Path();
};

TEST_F(InstanceLockTest, APrivateFolderIsMadeOrTakenAndAnythingElseRefused) {
    const std::string base = dir_.string();
    // Missing: made, mode 0700 whatever the umask lets through.
    const mode_t oldMask = ::umask(0);
    EXPECT_EQ(PrivateFolderIn(base, "fresh"), base + "/fresh");
    ::umask(oldMask);
    EXPECT_EQ(Mode(dir_ / "fresh"), 0700u);
    // Already there and private: taken again.
    EXPECT_EQ(PrivateFolderIn(base, "fresh"), base + "/fresh");

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"open to the group", [](const fs::path& p) { Folder(p, 0770); }},
        {"open to others", [](const fs::path& p) { Folder(p, 0701); }},
        {"a link to a private folder",
         [&](const fs::path& p) { fs::create_directory_symlink(dir_ / "fresh", p); }},
        {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path planted = dir_ / c.name;
        c.plant(planted);
        EXPECT_EQ(PrivateFolderIn(base, c.name), std::nullopt);
        EXPECT_NE(Mode(planted) & 077, 0u) << "the planted folder was changed";
    }
    EXPECT_EQ(PrivateFolderIn(base + "/missing-base", "x"), std::nullopt);
}

TEST_F(InstanceLockTest, AFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another user";
    const fs::path planted = dir_ / "planted";
    ASSERT_EQ(::mkdir(planted.c_str(), 0700), 0);
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    EXPECT_EQ(PrivateFolderIn(dir_.string(), "planted"), std::nullopt);
}

TEST_F(InstanceLockTest, RunningCopiesLiveInTheRuntimeFolderElseInTmp) {
    EnvGuard runtime("XDG_RUNTIME_DIR");
    runtime.Set(dir_.string());
    EXPECT_EQ(RunningCopyFolder(), dir_.string() + "/dialvane");

    // Planted or unusable there: never used, the private folder in /tmp is.
    const std::string tmpFolder = "/tmp/dialvane-" + std::to_string(::geteuid());
    ASSERT_EQ(::chmod((dir_ / "dialvane").c_str(), 0755), 0);
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(dir_.string()), std::optional<std::string>("relative"),
          std::optional<std::string>()}) {
        SCOPED_TRACE(value.value_or("<unset>"));
        runtime.Set(value);
        const auto folder = RunningCopyFolder();
        if (folder) {
            EXPECT_EQ(*folder, tmpFolder);
        }
    }
}

TEST_F(InstanceLockTest, OneHolderAtATimeAndTheFileIsPrivate) {
    const std::string path = (dir_ / "x").string();
    {
        InstanceLock first(path);
        ASSERT_TRUE(first.Usable());
        EXPECT_TRUE(first.TryTake());
        EXPECT_TRUE(first.Held());
        EXPECT_EQ(first.Path(), path + ".lock");
        EXPECT_EQ(Mode(path + ".lock"), 0600u);

        // A second open of the file is another holder, as another process is.
        InstanceLock second(path);
        ASSERT_TRUE(second.Usable());
        EXPECT_FALSE(second.TryTake());
        EXPECT_FALSE(second.Held());
    }
    InstanceLock after(path);
    EXPECT_TRUE(after.TryTake()) << "not let go with its owner";
}

TEST_F(InstanceLockTest, NeverThroughALink) {
    const fs::path target = dir_ / "elsewhere";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, dir_ / "x.lock");
    InstanceLock lock((dir_ / "x").string());
    EXPECT_FALSE(lock.Usable());
    EXPECT_FALSE(lock.TryTake());
    EXPECT_NE(lock.Problem().find("link"), std::string::npos) << lock.Problem();
}

// Every way of naming one settings file finds one lock: the environment of
// a session (a linked configuration folder, "//", "/./") or a link to the
// file from another folder.
TEST_F(InstanceLockTest, EverySpellingOfTheSettingsFileIsOneLock) {
    fs::create_directories(dir_ / "real" / "Dialvane");
    std::ofstream(dir_ / "real" / "Dialvane" / "dialvane.ini") << "0\n";
    fs::create_directory_symlink(dir_ / "real", dir_ / "linked");
    fs::create_directories(dir_ / "other");
    fs::create_symlink(dir_ / "real" / "Dialvane" / "dialvane.ini",
                       dir_ / "other" / "dialvane.ini");
    const std::string real = (dir_ / "real" / "Dialvane" / "dialvane.ini").string();
    InstanceLock first(real);
    ASSERT_TRUE(first.TryTake());
    for (const std::string& spelling : {(dir_ / "linked" / "Dialvane" / "dialvane.ini").string(),
                                        dir_.string() + "//real/./Dialvane/dialvane.ini",
                                        (dir_ / "other" / "dialvane.ini").string()}) {
        SCOPED_TRACE(spelling);
        InstanceLock later(spelling);
        ASSERT_TRUE(later.Usable()) << later.Problem();
        EXPECT_EQ(later.Path(), real + ".lock");
        EXPECT_FALSE(later.TryTake());
    }
    // Not there yet: its folder resolved all the same.
    EXPECT_EQ(RealSettingsPath((dir_ / "linked" / "Dialvane" / "new.ini").string()),
              (dir_ / "real" / "Dialvane" / "new.ini").string());
}

TEST_F(InstanceLockTest, ALockFileOfAnotherUserIsNotOurs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
    std::ofstream(dir_ / "x.lock") << "";
    ASSERT_EQ(::chown((dir_ / "x.lock").c_str(), 65534, 65534), 0);
    InstanceLock lock((dir_ / "x").string());
    EXPECT_FALSE(lock.Usable());
    EXPECT_NE(lock.Problem().find("another user"), std::string::npos) << lock.Problem();
}

TEST_F(InstanceLockTest, TheHolderRecordsWhereItListens) {
    const std::string path = (dir_ / "x").string();
    InstanceLock holder(path);
    InstanceLock later(path);
    EXPECT_FALSE(later.Record("/elsewhere")) << "only the holder records";
    ASSERT_TRUE(holder.TryTake());
    EXPECT_EQ(later.Recorded(), std::nullopt);
    ASSERT_TRUE(holder.Record("/run/a long path/x.socket"));
    EXPECT_EQ(later.Recorded(), "/run/a long path/x.socket");
    ASSERT_TRUE(holder.Record("/b"));  // a shorter one leaves nothing of the longer
    EXPECT_EQ(later.Recorded(), "/b");
    EXPECT_FALSE(holder.Record("two\nlines"));
}

// A folder that takes no new file (a read-only mount) still has a lock:
// an existing lock file, else the folder itself.
TEST_F(InstanceLockTest, AReadOnlyFolderStillLocks) {
    const fs::path folder = dir_ / "ro";
    fs::create_directory(folder);
    std::ofstream(folder / "kept.lock") << "";
    testing::ReadOnlyFolder readOnly(folder);
    if (!readOnly.Made()) GTEST_SKIP() << "no read-only mount can be made here";
    for (const char* name : {"kept", "new"}) {
        SCOPED_TRACE(name);
        InstanceLock first((folder / name).string());
        ASSERT_TRUE(first.Usable()) << first.Problem();
        EXPECT_TRUE(first.TryTake());
        InstanceLock second((folder / name).string());
        EXPECT_FALSE(second.TryTake());
    }
    EXPECT_FALSE(fs::exists(folder / "new.lock"));
}

TEST_F(InstanceLockTest, AKilledHolderLeavesNothingBehind) {
    const std::string path = (dir_ / "x").string();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held(path);
        const char taken = held.TryTake() ? 'y' : 'n';
        (void)!::write(ready[1], &taken, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(taken, 'y');

    InstanceLock lock(path);
    EXPECT_FALSE(lock.TryTake()) << "the child holds it";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(lock.TryTake()) << "a killed holder kept the lock";
}

TEST_F(InstanceLockTest, ProgramsStartedByTheHolderDoNotKeepTheLock) {
    const std::string path = (dir_ / "x").string();
    pid_t sleeper = 0;
    {
        InstanceLock held(path);
        ASSERT_TRUE(held.TryTake());
        char sleep[] = "sleep";
        char seconds[] = "30";
        char* argv[] = {sleep, seconds, nullptr};
        ASSERT_EQ(::posix_spawnp(&sleeper, "sleep", nullptr, nullptr, argv, environ), 0);
    }
    InstanceLock lock(path);
    EXPECT_TRUE(lock.TryTake()) << "the started program inherited the lock";
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
}

}  // namespace
}  // namespace dialvane
