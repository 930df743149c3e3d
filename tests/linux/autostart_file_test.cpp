// Writing and removing the autostart entry file.

#include "linux/autostart_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_size_limit.h"
#include "temp_folder.h"

namespace dialvane {
namespace {

namespace fs = std::filesystem;

class AutostartFileTest : public ::testing::Test {
  protected:
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing::TempFolder folder_{"autostart-test"};
    const fs::path dir_ = folder_.Path();
    std::string error_;
};

TEST_F(AutostartFileTest, MakeFoldersMakesEveryMissingLevel) {
    const fs::path deep = dir_ / "config" / "autostart";
    ASSERT_TRUE(MakeFolders(deep.string(), error_)) << error_;
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(fs::status(deep).permissions() & fs::perms::all, fs::perms::owner_all);
    // Present already: fine.
    EXPECT_TRUE(MakeFolders(deep.string(), error_)) << error_;
}

TEST_F(AutostartFileTest, MakeFoldersFailsBelowAFile) {
    std::ofstream(dir_ / "file") << "x";
    EXPECT_FALSE(MakeFolders((dir_ / "file" / "autostart").string(), error_));
    EXPECT_NE(error_.find("file"), std::string::npos) << error_;
    EXPECT_FALSE(MakeFolders((dir_ / "file").string(), error_));
}

TEST_F(AutostartFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path entry = dir_ / "dialvane.desktop";
    std::ofstream(entry) << "an older and much longer entry than the new one\n";
    fs::permissions(entry, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(entry.string(), "new\n", error_)) << error_;
    EXPECT_EQ(Read(entry), "new\n");
    EXPECT_EQ(fs::status(entry).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AutostartFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path entry = dir_ / "dialvane.desktop";
    std::ofstream(entry) << "old\n";
    bool written = true;
    {
        const testing::FileSizeLimit limit(4);
        written = WriteFileAtomically(entry.string(), "a much longer entry\n", error_);
    }

    EXPECT_FALSE(written);
    EXPECT_FALSE(error_.empty());
    EXPECT_EQ(Read(entry), "old\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AutostartFileTest, WriteOntoAFolderFailsAndCleansUp) {
    const fs::path entry = dir_ / "dialvane.desktop";
    fs::create_directory(entry);
    fs::create_directory(entry / "inside");  // a non-empty folder cannot be renamed over
    EXPECT_FALSE(WriteFileAtomically(entry.string(), "new\n", error_));
    EXPECT_NE(error_.find("dialvane.desktop"), std::string::npos) << error_;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AutostartFileTest, RemoveTakesTheFileAndAcceptsAMissingOne) {
    const fs::path entry = dir_ / "dialvane.desktop";
    std::ofstream(entry) << "x";
    EXPECT_TRUE(RemoveFile(entry.string(), error_)) << error_;
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(RemoveFile(entry.string(), error_)) << error_;
    fs::create_directory(entry);
    EXPECT_FALSE(RemoveFile(entry.string(), error_));
    // Below a plain file nothing can be, so nothing is left to remove.
    std::ofstream(dir_ / "plain") << "x";
    EXPECT_TRUE(RemoveFile((dir_ / "plain" / "dialvane.desktop").string(), error_)) << error_;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "plain"));
}

}  // namespace
}  // namespace dialvane
