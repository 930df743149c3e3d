// Folders and files of the Linux build: whole-file saves, reads, existence.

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

#include "linux/env_guard.h"
#include "platform/errors.h"
#include "qt/qt_files.h"

namespace dialvane {
namespace {

// GoogleTest builds a new fixture for each test, so each has its own empty folder, which
// QTemporaryDir removes with its contents afterwards. The helpers go round files_ on purpose: what
// it writes is checked by other means than its own reading.
class FilesTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return dir_.path().toStdString() + "/" + name;
    }
    // Replaces what the file held. The temporary stream closes at the end of the statement, so the
    // bytes are in the file before the next line runs.
    static void Write(const std::string& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Permission bits without the file type. Links are followed, and if stat fails the zeroed
    // struct gives 0, which matches no mode expected here.
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    QTemporaryDir dir_;
    QtFiles files_;
};

TEST_F(FilesTest, SaveFileWritesExactBytesAndReplacesWholeFile) {
    const std::string path = Path("dialvane.ini");
    files_.SaveFile(path, "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");
    EXPECT_EQ(Read(path), "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");
    // Shorter than the first save, so any bytes left over from it would show.
    files_.SaveFile(path, "1\r\n");
    EXPECT_EQ(Read(path), "1\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(FilesTest, SaveFileSwapsInANewFileInsteadOfRewritingInPlace) {
    const std::string path = Path("settings");
    Write(path, "old contents\r\n");
    // A reader that opened the old file keeps seeing it whole: the new
    // contents arrive by rename, never by truncating and rewriting.
    std::ifstream reader(path, std::ios::binary);
    // The reader is already open and holds the old file itself, not its name. After a rename it
    // still reads the old bytes, while a rewrite in place would show it the new ones.
    files_.SaveFile(path, "new\r\n");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old contents\r\n");
    EXPECT_EQ(Read(path), "new\r\n");
}

TEST_F(FilesTest, SaveFileKeepsTheFilesPermissions) {
    const std::string path = Path("private");
    Write(path, "a");
    // Under the common umask of 022 a new file gets 0644, so 0600 survives only if the save
    // carries the mode over to the file it swaps in.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    files_.SaveFile(path, "b");
    EXPECT_EQ(Mode(path), mode_t(0600));
}

TEST_F(FilesTest, SaveFileRefusesAReadOnlyFileAndLeavesItAlone) {
    const std::string path = Path("read-only");
    Write(path, "kept\r\n");
    // A rename needs write permission on the folder, not on the file, so it would replace even a
    // read-only file. The refusal has to come from a check of the file's own mode.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // Also when the tests run as root, who could write it anyway.
    EXPECT_THROW(files_.SaveFile(path, "lost\r\n"), IoError);
    EXPECT_EQ(Read(path), "kept\r\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(FilesTest, SaveFileFailsLoudlyWhereNoFileCanBe) {
    const std::string blocker = Path("plain-file");
    Write(blocker, "x");
    // Three ways to fail: the parent is missing, the parent is a plain file, and the target is
    // itself a folder.
    for (const std::string& path :
         {Path("missing-folder/file"), blocker + "/below-a-file", dir_.path().toStdString()}) {
        SCOPED_TRACE(path);
        try {
            files_.SaveFile(path, "x");
            // Records the failure without leaving the loop, so the remaining paths are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            // The message has to name the path, so that whoever reads it knows which file failed.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

// A settings path that names a FIFO or a device (often through a link, as
// with the common link to /dev/null) is never replaced by a plain file, and
// reading it neither blocks nor runs on without end.
TEST_F(FilesTest, OnlyAPlainFileIsReadOrReplaced) {
    const std::string fifo = Path("fifo");
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test rather
    // than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string toFifo = Path("to-fifo.ini"), toZero = Path("to-zero.ini");
    ASSERT_EQ(::symlink(fifo.c_str(), toFifo.c_str()), 0);
    // This device never reports an end of file, so reading it to the end would never finish.
    ASSERT_EQ(::symlink("/dev/zero", toZero.c_str()), 0);
    for (const std::string& path : {fifo, toFifo, toZero}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files_.FileExists(path));
        EXPECT_EQ(files_.ReadFile(path), std::nullopt);
        try {
            files_.SaveFile(path, "0\r\n");
            ADD_FAILURE() << "saved over a node that is no plain file";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find("not a plain file"), std::string::npos)
                << e.what();
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // lstat looks at the link itself; stat would follow it to the device and miss a link that had
    // been replaced.
    ASSERT_EQ(::lstat(toZero.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat("/dev/zero", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Nothing was left beside them.
    EXPECT_EQ(QDir(dir_.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              3);
}

TEST_F(FilesTest, ReadFileTakesNoMoreThanItsLimit) {
    const std::string path = Path("large.ini");
    // The limit is inclusive: exactly this many bytes are read whole, while one more gives nothing
    // at all rather than a cut-off text.
    Write(path, std::string(MaxReadFileSize, 'x'));
    EXPECT_EQ(files_.ReadFile(path)->size(), MaxReadFileSize);
    Write(path, std::string(MaxReadFileSize + 1, 'x'));
    EXPECT_EQ(files_.ReadFile(path), std::nullopt);
}

TEST_F(FilesTest, ReadFileGivesBytesOrNothing) {
    const std::string path = Path("in");
    // The length is given because the text holds a zero byte; without it the string would end
    // after "b", at 4 bytes instead of 6.
    Write(path, std::string("a\r\nb\0c", 6));
    EXPECT_EQ(files_.ReadFile(path), std::string("a\r\nb\0c", 6));
    // Unlike saving, reading reports an absent file or a folder by an empty optional, not by an
    // exception.
    EXPECT_EQ(files_.ReadFile(Path("absent")), std::nullopt);
    EXPECT_EQ(files_.ReadFile(dir_.path().toStdString()), std::nullopt);
}

TEST_F(FilesTest, ExistenceCountsLinksAndTellsFilesFromFolders) {
    const std::string file = Path("file");
    const std::string folder = Path("folder");
    Write(file, "x");
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    ASSERT_EQ(::symlink(file.c_str(), Path("file-link").c_str()), 0);
    ASSERT_EQ(::symlink(folder.c_str(), Path("folder-link").c_str()), 0);
    // The target is never created, so the link exists but leads nowhere.
    ASSERT_EQ(::symlink(Path("nowhere").c_str(), Path("dangling").c_str()), 0);

    // Links count as what they lead to, so a dangling one is neither file nor folder, just like a
    // name that is absent.
    struct Case {
        std::string name;
        bool isFile, isDir;
    } cases[] = {{"file", true, false},      {"folder", false, true},
                 {"file-link", true, false}, {"folder-link", false, true},
                 {"dangling", false, false}, {"absent", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files_.FileExists(Path(c.name)), c.isFile);
        EXPECT_EQ(files_.DirectoryExists(Path(c.name)), c.isDir);
    }
}

TEST_F(FilesTest, CreateFolderMakesOnlyTheLastLevel) {
    EXPECT_TRUE(files_.CreateFolder(Path("Dialvane")));
    EXPECT_TRUE(files_.DirectoryExists(Path("Dialvane")));
    // Neither "a" nor "b" exists; the call must fail without leaving "a" behind.
    EXPECT_FALSE(files_.CreateFolder(Path("a/b")));
    EXPECT_FALSE(files_.DirectoryExists(Path("a")));
    Write(Path("blocker"), "x");
    EXPECT_FALSE(files_.CreateFolder(Path("blocker/Dialvane")));
}

TEST_F(FilesTest, CreateFolderMakesAMissingConfigHomePrivately) {
    testing::EnvGuard config("XDG_CONFIG_HOME");
    // files_ was built with the fixture, before this line, so the variable has to be looked up
    // when CreateFolder is called.
    config.Set(Path("fresh/.config"));
    // Three levels are missing here: "fresh", ".config" and the folder asked for. The first two
    // may be made because they lead to the configuration base.
    EXPECT_TRUE(files_.CreateFolder(Path("fresh/.config/Dialvane")));
    EXPECT_TRUE(files_.DirectoryExists(Path("fresh/.config/Dialvane")));
    // Open to the owner only; a folder made with default rights under a umask of 022 would show
    // 0755.
    EXPECT_EQ(Mode(Path("fresh")), 0700u);
    EXPECT_EQ(Mode(Path("fresh/.config")), 0700u);
    // Only the configuration base is made; other parents still must exist.
    EXPECT_FALSE(files_.CreateFolder(Path("elsewhere/Dialvane")));
    EXPECT_FALSE(files_.DirectoryExists(Path("elsewhere")));
}

}  // namespace
}  // namespace dialvane
