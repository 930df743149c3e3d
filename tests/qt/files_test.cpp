#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "qt_files.h"

namespace dialvane::qtfiles {
namespace {

class FilesTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return dir_.path().toStdString() + "/" + name;
    }
    static void Write(const std::string& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    QTemporaryDir dir_;
};

TEST_F(FilesTest, ReplaceFileWritesExactBytesAndReplacesWholeFile) {
    const std::string path = Path("dialvane.ini");
    ReplaceFile(path, "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");
    EXPECT_EQ(Read(path), "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");
    ReplaceFile(path, "1\r\n");
    EXPECT_EQ(Read(path), "1\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(FilesTest, ReplaceFileSwapsInANewFileInsteadOfRewritingInPlace) {
    const std::string path = Path("settings");
    Write(path, "old contents\r\n");
    // A reader that opened the old file keeps seeing it whole: the new
    // contents arrive by rename, never by truncating and rewriting.
    std::ifstream reader(path, std::ios::binary);
    ReplaceFile(path, "new\r\n");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old contents\r\n");
    EXPECT_EQ(Read(path), "new\r\n");
}

TEST_F(FilesTest, ReplaceFileKeepsTheFilesPermissions) {
    const std::string path = Path("private");
    Write(path, "a");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ReplaceFile(path, "b");
    EXPECT_EQ(Mode(path), mode_t(0600));
}

TEST_F(FilesTest, ReplaceFileRefusesAReadOnlyFileAndLeavesItAlone) {
    const std::string path = Path("read-only");
    Write(path, "kept\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // Also when the tests run as root, who could write it anyway.
    EXPECT_THROW(ReplaceFile(path, "lost\r\n"), IoError);
    EXPECT_EQ(Read(path), "kept\r\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(FilesTest, ReplaceFileFailsLoudlyWhereNoFileCanBe) {
    const std::string blocker = Path("plain-file");
    Write(blocker, "x");
    for (const std::string& path :
         {Path("missing-folder/file"), blocker + "/below-a-file", dir_.path().toStdString()}) {
        SCOPED_TRACE(path);
        try {
            ReplaceFile(path, "x");
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST_F(FilesTest, ReadFileGivesBytesOrNothing) {
    const std::string path = Path("in");
    Write(path, std::string("a\r\nb\0c", 6));
    EXPECT_EQ(ReadFile(path), std::string("a\r\nb\0c", 6));
    EXPECT_EQ(ReadFile(Path("absent")), std::nullopt);
    EXPECT_EQ(ReadFile(dir_.path().toStdString()), std::nullopt);
}

TEST_F(FilesTest, ExistenceCountsLinksAndTellsFilesFromFolders) {
    const std::string file = Path("file");
    const std::string folder = Path("folder");
    Write(file, "x");
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    ASSERT_EQ(::symlink(file.c_str(), Path("file-link").c_str()), 0);
    ASSERT_EQ(::symlink(folder.c_str(), Path("folder-link").c_str()), 0);
    ASSERT_EQ(::symlink(Path("nowhere").c_str(), Path("dangling").c_str()), 0);

    struct Case {
        std::string name;
        bool isFile, isDir;
    } cases[] = {{"file", true, false},      {"folder", false, true},
                 {"file-link", true, false}, {"folder-link", false, true},
                 {"dangling", false, false}, {"absent", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(Path(c.name)), c.isFile);
        EXPECT_EQ(DirectoryExists(Path(c.name)), c.isDir);
    }
}

TEST_F(FilesTest, CreateDirectoryMakesOnlyTheLastLevel) {
    EXPECT_TRUE(CreateDirectory(Path("Dialvane")));
    EXPECT_TRUE(DirectoryExists(Path("Dialvane")));
    EXPECT_FALSE(CreateDirectory(Path("a/b")));
    EXPECT_FALSE(DirectoryExists(Path("a")));
    Write(Path("blocker"), "x");
    EXPECT_FALSE(CreateDirectory(Path("blocker/Dialvane")));
}

// Sets environment variables for one test and puts them back after.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ConfigHomeTest, XdgConfigHomeWhenAbsoluteElseHomeConfig) {
    EnvGuard xdg("XDG_CONFIG_HOME");
    EnvGuard home("HOME");
    struct Case {
        std::optional<std::string> xdg, home, expected;
    } cases[] = {
        {"/x/conf", "/home/u", "/x/conf"},
        {std::nullopt, "/home/u", "/home/u/.config"},
        {"", "/home/u", "/home/u/.config"},
        {"relative/conf", "/home/u", "/home/u/.config"},
        {std::nullopt, "/", "/.config"},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "relative-home", std::nullopt},
        {"/x/conf", std::nullopt, "/x/conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("<unset>") + " / " + c.home.value_or("<unset>"));
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(ConfigHome(), c.expected);
    }
}

}  // namespace
}  // namespace dialvane::qtfiles
