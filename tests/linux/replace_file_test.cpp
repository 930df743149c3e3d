// The one-step file replacement shared by the settings and the autostart
// entry: whole contents, the mode bits, leftovers of killed saves taken over,
// and failures that keep the old file and leave no temporary behind.

#include "linux/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "file_size_limit.h"
#include "temp_folder.h"

namespace dialvane {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
    // The names in the folder.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    testing::TempFolder folder_{"replace-file-test"};
    const fs::path dir_ = folder_.Path();
};

TEST_F(ReplaceFileTest, ReplacesTheWholeFileWithTheModeAskedFor) {
    const std::string file = Path("Dialvane.ini");
    const mode_t oldMask = ::umask(027);
    struct Case {
        const char* what;
        NewFileMode how;
        mode_t mode;
        mode_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {"exact bits",         NewFileMode::Exact,     0644, 0644},
        {"exact, past umask",  NewFileMode::Exact,     0666, 0666},
        {"less the umask",     NewFileMode::LessUmask, 0666, 0640},
    };
    // clang-format on
    std::string previous = "an older and much longer file than any new one\n";
    Write(file, previous);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(c.what) + "\n";
        ASSERT_TRUE(ReplaceFile(file, text, c.mode, c.how)) << std::strerror(errno);
        EXPECT_EQ(Read(file), text);
        EXPECT_EQ(Mode(file), c.expected);
        EXPECT_EQ(Names(), std::set<std::string>{"Dialvane.ini"});
    }
    ::umask(oldMask);
}

TEST_F(ReplaceFileTest, MakesAMissingFile) {
    ASSERT_TRUE(ReplaceFile(Path("new.desktop"), "x\n", 0644, NewFileMode::Exact));
    EXPECT_EQ(Read(Path("new.desktop")), "x\n");
    EXPECT_EQ(Names(), std::set<std::string>{"new.desktop"});
}

TEST_F(ReplaceFileTest, TakesOverTheTemporaryOfAKilledSaveAndNoLinkPlantedThere) {
    const std::string file = Path("Dialvane.ini");
    Write(file, "old\n");
    Write(Path("victim"), "kept\n");
    // A killed save's leftover, then a link planted under the same name.
    Write(Path("Dialvane.ini.tmp"), "half a save\n");
    ASSERT_TRUE(ReplaceFile(file, "one\n", 0600, NewFileMode::Exact));
    ASSERT_EQ(::symlink(Path("victim").c_str(), Path("Dialvane.ini.tmp").c_str()), 0);
    ASSERT_TRUE(ReplaceFile(file, "two\n", 0600, NewFileMode::Exact));

    EXPECT_EQ(Read(file), "two\n");
    EXPECT_EQ(Read(Path("victim")), "kept\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"Dialvane.ini", "victim"}));
}

TEST_F(ReplaceFileTest, ReplacesALinkUnderTheNameNotWhatItNames) {
    Write(Path("victim"), "kept\n");
    ASSERT_EQ(::symlink(Path("victim").c_str(), Path("entry.desktop").c_str()), 0);
    ASSERT_TRUE(ReplaceFile(Path("entry.desktop"), "new\n", 0644, NewFileMode::Exact));
    EXPECT_EQ(Read(Path("victim")), "kept\n");
    struct stat st {};
    ASSERT_EQ(::lstat(Path("entry.desktop").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Read(Path("entry.desktop")), "new\n");
}

TEST_F(ReplaceFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string file = Path("Dialvane.ini");
    Write(file, "old\n");
    bool replaced = true;
    int error = 0;
    {
        const testing::FileSizeLimit limit(4);
        replaced = ReplaceFile(file, "a much longer file\n", 0644, NewFileMode::Exact);
        error = errno;
    }

    EXPECT_FALSE(replaced);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(Read(file), "old\n");
    EXPECT_EQ(Names(), std::set<std::string>{"Dialvane.ini"});
}

TEST_F(ReplaceFileTest, AFailedRenameLeavesNoTemporary) {
    // A non-empty folder under the name cannot be renamed over.
    ASSERT_EQ(::mkdir(Path("entry.desktop").c_str(), 0700), 0);
    Write(Path("entry.desktop") + "/inside", "x");
    errno = 0;
    EXPECT_FALSE(ReplaceFile(Path("entry.desktop"), "new\n", 0644, NewFileMode::Exact));
    EXPECT_NE(errno, 0);
    EXPECT_EQ(Names(), std::set<std::string>{"entry.desktop"});
    EXPECT_EQ(Read(Path("entry.desktop") + "/inside"), "x");
}

TEST_F(ReplaceFileTest, AMissingFolderFailsWithItsReason) {
    errno = 0;
    EXPECT_FALSE(ReplaceFile(Path("missing/entry.desktop"), "new\n", 0644, NewFileMode::Exact));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace dialvane
