// The writers' one rule: links followed and kept, plain files only, a
// read-only file refused, and a taken temporary name no obstacle.

#include "linux/whole_file_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "linux/autostart_file.h"
#include "temp_folder.h"

namespace dialvane {
namespace {

namespace fs = std::filesystem;

// Each test saves into a throwaway folder and judges the outcome from disk as well as from the
// return value. The first runs SaveWholeFile over a table of starting states of "f" and checks
// where the new contents landed, what kind of entry "f" still is and how many names remain. The
// second fixes the umask and compares permission bits for the two NewFileMode values. The third
// puts WriteFileAtomically through a read-only file and a dangling link. The helpers here do the
// reading back.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Follows links. The mask drops the file type bits, so a regular file's 0100640 compares as 0640,
// and the zeroed struct makes a failed stat give 0, which no expectation here accepts.
mode_t Mode(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Counts direct children only: "f" beside "f.tmp/inside" gives 2, not 3.
size_t Entries(const fs::path& folder) {
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WholeFileSave, TheOneRuleOfBothWriters) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> setUp;  // makes "f" and what it needs
        bool saved;
        const char* why;        // in the failure's text
        // Relative to the case's folder, and read only when the save succeeded, so refused cases
        // leave it empty.
        const char* writtenAt;  // where the new contents are, when saved
        size_t entries;         // in the folder afterwards
    } const cases[] = {
        {"a plain file", [](const fs::path& d) { std::ofstream(d / "f") << "old"; }, true, "", "f",
         1},
        {"a read-only file",
         [](const fs::path& d) {
             std::ofstream(d / "f") << "old";
             // Leaves mode 0440. Renaming a new file over "f" needs write permission on the folder
             // alone, so these bits would not stop such a replacement by themselves.
             fs::permissions(d / "f", fs::perms::owner_read | fs::perms::group_read);
         },
         false, "the file is read-only", "", 1},
        {"a link to a file",
         [](const fs::path& d) {
             std::ofstream(d / "target") << "old";
             fs::create_symlink("target", d / "f");
         },
         true, "", "target", 2},
        {"a dangling link",
         [](const fs::path& d) {
             // The folder "sub" exists by the time of the save but "target" does not, so the save
             // must create it through the link. The two entries are "f" and "sub".
             fs::create_symlink(d / "sub" / "target", d / "f"), fs::create_directory(d / "sub");
         },
         true, "", "sub/target", 2},
        {"a folder", [](const fs::path& d) { fs::create_directory(d / "f"); }, false,
         "it is not a plain file", "", 1},
        {"a link to a FIFO",
         [](const fs::path& d) {
             // Opening a FIFO for writing can block until a reader comes, so a writer that opened
             // it before checking its type could hang here.
             ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
             fs::create_symlink("fifo", d / "f");
         },
         false, "it is not a plain file", "", 2},
        {"links without end", [](const fs::path& d) { fs::create_symlink("f", d / "f"); }, false,
         "Too many levels of symbolic links", "", 1},
        {"a folder under the temporary name",
         [](const fs::path& d) {
             std::ofstream(d / "f") << "old";
             // A folder with something in it can be neither unlinked nor replaced by renaming a
             // file over it. The count of 2 also requires that it is still there afterwards.
             fs::create_directories(d / "f.tmp" / "inside");
         },
         true, "", "f", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder("whole-file-save-test");
        const fs::path dir = folder.Path();
        c.setUp(dir);
        // Taken without following links, so a link that the save turned into a regular file shows
        // in the comparison below.
        const fs::file_type before = fs::symlink_status(dir / "f").type();
        SaveFailure failure;
        const bool saved =
            SaveWholeFile((dir / "f").string(), "new", 0600, NewFileMode::Exact, failure);
        EXPECT_EQ(saved, c.saved);
        if (saved) {
            EXPECT_EQ(Read(dir / c.writtenAt), "new");
        } else {
            const std::string text = SaveFailureText((dir / "f").string(), failure);
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(text.rfind("Cannot write " + (dir / "f").string() + ": ", 0), 0u) << text;
            EXPECT_NE(text.find(c.why), std::string::npos) << text;
        }
        // A link stays a link, and nothing else is left in the folder.
        EXPECT_EQ(fs::symlink_status(dir / "f").type(),
                  before == fs::file_type::not_found ? fs::file_type::regular : before);
        EXPECT_EQ(Entries(dir), c.entries);
    }
}

// "kept" and "exact" exist with 0640, "made" does not. Under LessUmask an existing file keeps its
// 0640 and a new one gets 0666 less 022, which is 0644. Exact gives the requested 0644 even over
// an existing 0640.
TEST(WholeFileSave, TheModeIsKeptOrGivenAsAsked) {
    testing::TempFolder folder("whole-file-save-test");
    const fs::path kept = folder.Path() / "kept", made = folder.Path() / "made",
                   exact = folder.Path() / "exact";
    std::ofstream(kept) << "old";
    std::ofstream(exact) << "old";
    // Set explicitly, because the mode a stream creates a file with depends on the umask the test
    // was started under.
    ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
    ASSERT_EQ(::chmod(exact.c_str(), 0640), 0);
    // The umask belongs to the whole process, so the old one is put back. The saves in between use
    // EXPECT, since a failing ASSERT would return before that.
    const mode_t mask = ::umask(022);
    SaveFailure failure;
    EXPECT_TRUE(SaveWholeFile(kept.string(), "new", 0666, NewFileMode::LessUmask, failure));
    EXPECT_TRUE(SaveWholeFile(made.string(), "new", 0666, NewFileMode::LessUmask, failure));
    EXPECT_TRUE(SaveWholeFile(exact.string(), "new", 0644, NewFileMode::Exact, failure));
    ::umask(mask);
    EXPECT_EQ(Mode(kept), 0640u);
    EXPECT_EQ(Mode(made), 0644u);
    EXPECT_EQ(Mode(exact), 0644u);
}

// bootlace's entry follows the same rule as the settings file.
TEST(WholeFileSave, TheAutostartEntryFollowsTheRule) {
    testing::TempFolder folder("whole-file-save-test");
    const fs::path entry = folder.Path() / "dialvane.desktop";
    std::ofstream(entry) << "kept\n";
    ASSERT_EQ(::chmod(entry.c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(entry.string(), "new\n", error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(Read(entry), "kept\n");

    const fs::path link = folder.Path() / "link.desktop";
    // The target is relative and does not exist yet, so it has to be resolved against the link's
    // own folder and created there.
    fs::create_symlink("elsewhere.desktop", link);
    ASSERT_TRUE(WriteFileAtomically(link.string(), "new\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(folder.Path() / "elsewhere.desktop"), "new\n");
}

}  // namespace
}  // namespace dialvane
