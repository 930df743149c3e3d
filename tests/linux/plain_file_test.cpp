// Plain files only: reads that refuse other nodes and oversized files, and a
// fresh temporary that no planted link can redirect.

#include "linux/plain_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace dialvane {
namespace {

class PlainFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/dialvane-plain-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static void Write(const std::string& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir_;
};

TEST_F(PlainFileTest, ReadsRegularFilesWithinTheLimitAndNothingElse) {
    Write(Path("plain"), "abc");
    Write(Path("empty"), "");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(Path("plain").c_str(), Path("to-plain").c_str()), 0);
    ASSERT_EQ(::symlink(Path("fifo").c_str(), Path("to-fifo").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", Path("to-zero").c_str()), 0);
    ASSERT_EQ(::symlink(Path("gone").c_str(), Path("dangling").c_str()), 0);
    struct Case {
        const char* name;
        std::size_t limit;
        const char* contents;  // nullptr: refused
        int error;
    };
    const Case cases[] = {
        {"plain", 3, "abc", 0},          {"empty", 0, "", 0},
        {"to-plain", 8, "abc", 0},       {"plain", 2, nullptr, EFBIG},
        {"fifo", 8, nullptr, EINVAL},    {"to-fifo", 8, nullptr, EINVAL},
        {"to-zero", 8, nullptr, EINVAL}, {"folder", 8, nullptr, EINVAL},
        {"missing", 8, nullptr, ENOENT}, {"dangling", 8, nullptr, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        const auto got = ReadRegularFile(Path(c.name), c.limit);
        if (c.contents) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.contents);
        } else {
            EXPECT_FALSE(got.has_value());
            EXPECT_EQ(errno, c.error);
        }
    }
}

TEST_F(PlainFileTest, FreshFileNeverWritesThroughAPlantedLink) {
    Write(Path("victim"), "kept");
    ASSERT_EQ(::symlink(Path("victim").c_str(), Path("settings.tmp").c_str()), 0);
    const int fd = CreateFreshFile(Path("settings.tmp"), 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "new", 3), 3);
    ::close(fd);
    EXPECT_EQ(Read(Path("victim")), "kept");
    struct stat st {};
    ASSERT_EQ(::lstat(Path("settings.tmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(Read(Path("settings.tmp")), "new");
}

TEST_F(PlainFileTest, FreshFileTakesOverALeftoverAndStartsEmpty) {
    Write(Path("settings.tmp"), "half a save that was killed");
    const int fd = CreateFreshFile(Path("settings.tmp"), 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(Read(Path("settings.tmp")), "");
    // A folder of that name is not removed.
    ASSERT_EQ(::mkdir(Path("folder.tmp").c_str(), 0700), 0);
    EXPECT_LT(CreateFreshFile(Path("folder.tmp"), 0644), 0);
    struct stat st {};
    EXPECT_EQ(::stat(Path("folder.tmp").c_str(), &st), 0);
}

}  // namespace
}  // namespace dialvane
