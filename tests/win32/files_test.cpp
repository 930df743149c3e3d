// Windows files: whole replacement, read-only files and failures.

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/errors.h"
#include "temp_folder.h"
#include "win32/utf8.h"
#include "win32/win_files.h"

namespace dialvane {
namespace {

using testing::TempFolder;

// One instance serves all the tests, so nothing may depend on what an earlier test did with it.
// Each test that writes files does so in a TempFolder of its own.
WinFiles files;

// Sets up a file with plain Win32 calls instead of SaveFile, so that a fault in the code under
// test cannot spoil the fixture. CREATE_ALWAYS empties an existing file first.
void WriteRaw(const std::string& path, const std::string& contents) {
    HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // An ASSERT here leaves only this helper: the calling test is marked as failed but runs on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, contents.data(), DWORD(contents.size()), &written, nullptr);
    // Closed before the length is checked, as a failing ASSERT returns at once and would leak the
    // handle. With share mode 0, the open handle would also keep everyone else out of the file.
    CloseHandle(h);
    ASSERT_EQ(written, contents.size());
}

// Opens `path` as another program reading it would: others may read, not replace it.
HANDLE HoldForReading(const std::string& path) {
    // Leaving out FILE_SHARE_DELETE is what keeps the file from being replaced or deleted while
    // the handle is open. The caller has to close it.
    return CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WinFiles, ReplaceWritesExactBytesAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder / L"Dialvane.ini";
    const std::string settings = "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n";

    files.SaveFile(path, settings);
    EXPECT_EQ(files.ReadFile(path), settings);

    // A shorter text replaces a longer one whole: no tail of the old file.
    files.SaveFile(path, "1\r\n");
    // The first text has 21 bytes and this one 3, so writing over the old file without truncating
    // it would leave 18 old bytes for this comparison to catch.
    EXPECT_EQ(files.ReadFile(path), "1\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"Dialvane.ini"});
}

TEST(WinFiles, ReplaceRefusesReadOnlyFileAndKeepsIt) {
    TempFolder folder;
    const std::string path = folder / L"Dialvane.ini";
    WriteRaw(path, "old\r\n");
    // Set only after the contents are written: WriteRaw opens for writing, which Windows refuses
    // on a read-only file.
    ASSERT_TRUE(SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_READONLY));

    try {
        files.SaveFile(path, "new\r\n");
        FAIL() << "a read-only file was overwritten";
    } catch (const IoError& e) {
        // The type alone would also accept a save that failed for some other reason; the wording
        // shows that the attribute was what stopped it.
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(files.ReadFile(path), "old\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"Dialvane.ini"});
}

TEST(WinFiles, FailedReplaceLeavesOldFileWholeAndRemovesTemporary) {
    TempFolder folder;
    const std::string path = folder / L"Dialvane.ini";
    WriteRaw(path, "old contents\r\n");
    // Another program holds the file open without letting it be replaced.
    HANDLE holder = HoldForReading(path);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    // The holder stays open until the save has given up, so waiting cannot help here.
    // ReplaceWaitsForAReaderThatLetsGoSoon covers a holder that goes in time.
    EXPECT_THROW(files.SaveFile(path, "new\r\n"), IoError);
    CloseHandle(holder);

    EXPECT_EQ(files.ReadFile(path), "old contents\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"Dialvane.ini"});
}

// A thread body (stdcall on i686): closes the handle it is given after 60 ms.
DWORD WINAPI CloseAfterAMoment(LPVOID handle) {
    // Long enough for the save to start while the file is still held. If the handle were gone
    // before the first attempt, the test would pass without any waiting being tried.
    Sleep(60);
    // The thread takes over the handle: the test that starts it must not close it as well, since
    // Windows may have reused the value by then.
    CloseHandle(static_cast<HANDLE>(handle));
    return 0;
}

TEST(WinFiles, ReplaceWaitsForAReaderThatLetsGoSoon) {
    TempFolder folder;
    const std::string path = folder / L"Dialvane.ini";
    WriteRaw(path, "old contents\r\n");
    HANDLE holder = HoldForReading(path);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // The reader lets go after a moment, well inside the replace's patience.
    HANDLE letGo = CreateThread(nullptr, 0, &CloseAfterAMoment, holder, 0, nullptr);
    ASSERT_NE(letGo, nullptr);

    EXPECT_NO_THROW(files.SaveFile(path, "new\r\n"));
    // Once the thread has ended, the holder is certainly closed. The CloseHandle after this
    // releases only the thread's own handle.
    WaitForSingleObject(letGo, INFINITE);
    CloseHandle(letGo);
    EXPECT_EQ(files.ReadFile(path), "new\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"Dialvane.ini"});
}

// What can stand under the fixed temporary name and is not ours to take over.
enum class Blocker { Folder, ReadOnlyFile, HeldFile };

// Puts `blocker` under `path`; the handle that holds a held file open.
HANDLE Block(Blocker blocker, const std::string& path) {
    switch (blocker) {
        case Blocker::Folder:
            // EXPECT and not ASSERT throughout this function: ASSERT returns without a value,
            // which does not compile where a HANDLE is returned.
            EXPECT_TRUE(CreateDirectoryW(Widen(path).c_str(), nullptr));
            break;
        case Blocker::ReadOnlyFile:
            WriteRaw(path, "not ours");
            EXPECT_TRUE(SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_READONLY));
            break;
        case Blocker::HeldFile: {
            WriteRaw(path, "not ours");
            // Held without any sharing, for longer than a save waits.
            HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_NE(h, INVALID_HANDLE_VALUE);
            // The caller now owns the handle. Had the open failed, this is INVALID_HANDLE_VALUE,
            // the same as for the blockers that hold nothing, and the caller closes nothing.
            return h;
        }
    }
    return INVALID_HANDLE_VALUE;
}

TEST(WinFiles, SaveGoesPastATemporaryNameThatIsNotOurs) {
    for (Blocker blocker : {Blocker::Folder, Blocker::ReadOnlyFile, Blocker::HeldFile}) {
        // The trace shows the enumerator's number: 0 for the folder, 1 for the read-only file, 2
        // for the held file.
        SCOPED_TRACE("blocker " + std::to_string(int(blocker)));
        TempFolder folder;
        const std::string path = folder / L"Dialvane.ini";
        const std::string temporary = folder / L"Dialvane.ini.tmp";
        HANDLE held = Block(blocker, temporary);

        // Every save gets through, and leaves the blocker as it found it.
        for (const std::string contents : {"0\r\n1\r\n", "1\r\n"}) {
            // The first pass creates the settings file and the second replaces it, both with the
            // blocker still in place.
            EXPECT_NO_THROW(files.SaveFile(path, contents));
            EXPECT_EQ(files.ReadFile(path), contents);
        }
        // Has to come before the blocker is read back below: it was opened with share mode 0, so
        // any other open fails until it is closed.
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(folder.Entries(),
                  (std::vector<std::wstring>{L"Dialvane.ini", L"Dialvane.ini.tmp"}));
        if (blocker == Blocker::Folder) {
            EXPECT_TRUE(files.DirectoryExists(temporary));
        } else {
            EXPECT_EQ(files.ReadFile(temporary), "not ours");
        }
    }
}

TEST(WinFiles, SaveTakesTheFirstUsableOfTheSpareTemporaryNames) {
    TempFolder folder;
    const std::string path = folder / L"Dialvane.ini";
    // The returned handle can be dropped, as a folder blocker has none to close.
    Block(Blocker::Folder, folder / L"Dialvane.ini.tmp");
    Block(Blocker::Folder, folder / L"Dialvane.ini.tmp-1");
    // Left by a save through the next name that was ended before its move.
    WriteRaw(folder / L"Dialvane.ini.tmp-2", "left by an ended save");

    files.SaveFile(path, "0\r\n");
    EXPECT_EQ(files.ReadFile(path), "0\r\n");
    // The missing .tmp-2 shows which name was used: the save overwrote the leftover and moved it
    // onto the settings file. Had it gone on to a later name, the leftover would still be listed.
    EXPECT_EQ(folder.Entries(), (std::vector<std::wstring>{L"Dialvane.ini", L"Dialvane.ini.tmp",
                                                           L"Dialvane.ini.tmp-1"}));
}

TEST(WinFiles, FailedSaveNamesTheFileWhoseStepFailed) {
    struct Case {
        std::string what;
        // Makes the save fail; the handles to close afterwards.
        std::vector<HANDLE> (*refuse)(const TempFolder&);
        // How the message starts: it names the file whose step failed.
        std::string start;
        std::wstring named;
    };
    const Case cases[] = {
        {"every temporary name is a folder",
         [](const TempFolder& folder) {
             // n = 0 gives the plain .tmp and 1 to 8 give .tmp-1 to .tmp-8, nine folders in all.
             // If SaveFile is given more spare names, this bound must grow with them, or the save
             // will succeed.
             for (int n = 0; n <= 8; ++n) {
                 const std::wstring name =
                     L"Dialvane.ini.tmp" + (n ? L"-" + std::to_wstring(n) : L"");
                 CreateDirectoryW((folder.Path() / name).c_str(), nullptr);
             }
             return std::vector<HANDLE>{};
         },
         "Cannot write the temporary file", L"Dialvane.ini.tmp"},
        {"another program holds the settings file",
         [](const TempFolder& folder) {
             return std::vector<HANDLE>{HoldForReading(folder / L"Dialvane.ini")};
         },
         "Cannot write", L"Dialvane.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder / L"Dialvane.ini";
        WriteRaw(path, "old\r\n");
        const std::vector<HANDLE> holders = c.refuse(folder);
        // Taken after the refusal is set up, so that the blocking folders count as expected
        // entries and only something the save itself leaves makes a difference.
        const std::vector<std::wstring> before = folder.Entries();
        try {
            files.SaveFile(path, "new\r\n");
            // ADD_FAILURE does not return as FAIL would, so the holders are still closed below.
            ADD_FAILURE() << "the save went through";
        } catch (const IoError& e) {
            const std::string message = e.what();
            // For the second case this gives: Cannot write "<folder>\Dialvane.ini": and the
            // opening quote right after "write" tells it from the message about the temporary
            // file.
            const std::string start = c.start + " \"" + (folder / c.named) + "\": ";
            EXPECT_EQ(message.substr(0, start.size()), start) << message;
            // The reason is the system's, and says nothing of another file.
            EXPECT_GT(message.size(), start.size()) << message;
            // The search starts behind the prefix, because in the first case the prefix itself
            // names a .tmp file.
            EXPECT_EQ(message.find(".tmp", start.size()), std::string::npos) << message;
        }
        for (HANDLE h : holders) CloseHandle(h);
        EXPECT_EQ(files.ReadFile(path), "old\r\n");
        EXPECT_EQ(folder.Entries(), before) << "a temporary file was left";
    }
}

TEST(WinFiles, ReadTakesAtMostTheLimit) {
    // As the Linux build: 64 KiB, and a larger file is not read at all.
    constexpr std::size_t limit = 64 * 1024;
    // Ties the sizes below to the real constant: 65535 and 65536 bytes must be read, 65537 must
    // not. ASSERT, because with another limit the cases would test nothing useful.
    ASSERT_EQ(ReadFileLimit, limit);
    struct Case {
        std::size_t size;
        bool read;
    };
    for (const Case& c : {Case{0, true}, Case{limit - 1, true}, Case{limit, true},
                          Case{limit + 1, false}, Case{16 * limit, false}}) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        TempFolder folder;
        const std::string path = folder / L"Dialvane.ini";
        std::string contents(c.size, ' ');
        // Puts a letter at every 97th byte, so that lost or shifted blocks show up: 'a' at 0, 't'
        // at 97 (97 % 26 = 19), 'm' at 194. An empty file skips the loop.
        for (std::size_t i = 0; i < c.size; i += 97) contents[i] = char('a' + i % 26);
        WriteRaw(path, contents);

        // Cleared so that an error code left by an earlier call cannot satisfy the check for
        // ERROR_FILE_TOO_LARGE.
        SetLastError(ERROR_SUCCESS);
        const auto got = files.ReadFile(path);
        if (c.read) {
            // For size 0 this asks for an empty string that is present, not nullopt, which stands
            // for a file that was not read.
            EXPECT_EQ(got, contents);
        } else {
            EXPECT_EQ(got, std::nullopt);
            EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_TOO_LARGE));
        }
    }
}

TEST(WinFiles, ReplaceInMissingFolderThrows) {
    TempFolder folder;
    const std::string path = folder / L"missing\\Dialvane.ini";
    EXPECT_THROW(files.SaveFile(path, "x"), IoError);
    // The save must not make the missing parent folder on its way to failing.
    EXPECT_FALSE(files.DirectoryExists(folder / L"missing"));
}

TEST(WinFiles, NonAsciiNamesRoundTrip) {
    TempFolder folder;
    const std::string path = folder / L"\u00c5ngstr\u00f6m \u03a9.ini";
    files.SaveFile(path, "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(files.FileExists(path));
    EXPECT_EQ(files.ReadFile(path), "\xc3\xa9t\xc3\xa9");
    // Entries gives the wide names found on disk. A wrong conversion used alike by SaveFile and
    // ReadFile would pass the checks above, but not this one.
    EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"\u00c5ngstr\u00f6m \u03a9.ini"});
}

TEST(WinFiles, ExistenceOfFoldersAndFiles) {
    TempFolder folder;
    WriteRaw(folder / L"file.txt", "x");
    ASSERT_TRUE(CreateDirectoryW((folder.Path() / L"sub").c_str(), nullptr));

    struct Case {
        std::wstring name;
        bool isDirectory;
        bool isFile;
    };
    for (const Case& c : {Case{L"sub", true, false}, Case{L"file.txt", false, true},
                          Case{L"nothing", false, false}}) {
        SCOPED_TRACE(Narrow(c.name));
        // Both questions are put to each name, so a folder must not pass as a file nor a file as a
        // folder.
        EXPECT_EQ(files.DirectoryExists(folder / c.name), c.isDirectory);
        EXPECT_EQ(files.FileExists(folder / c.name), c.isFile);
    }
    EXPECT_EQ(files.ReadFile(folder / L"nothing"), std::nullopt);
    EXPECT_EQ(files.ReadFile(folder / L"file.txt"), "x");
}

TEST(WinFiles, CreateDirectoryMakesOnlyTheLastLevel) {
    TempFolder folder;
    EXPECT_FALSE(files.CreateFolder(folder / L"a\\b"));
    // The refused call must not leave the upper level behind as a half-made path.
    EXPECT_FALSE(files.DirectoryExists(folder / L"a"));

    EXPECT_TRUE(files.CreateFolder(folder / L"a"));
    EXPECT_TRUE(files.DirectoryExists(folder / L"a"));
    // A file in the way: the folder cannot be made.
    WriteRaw(folder / L"blocked", "x");
    EXPECT_FALSE(files.CreateFolder(folder / L"blocked"));
    // Tells a file in the way from a folder that already exists, since CreateFolder's false alone
    // does not say which it met.
    EXPECT_FALSE(files.DirectoryExists(folder / L"blocked"));
}

TEST(WinFiles, LocalAppDataFolderExists) {
    const auto folder = files.AppDataFolder();
    // ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(folder.has_value());
    EXPECT_FALSE(folder->empty());
    EXPECT_NE(folder->back(), '\\');
    EXPECT_TRUE(files.DirectoryExists(*folder)) << *folder;
}

}  // namespace
}  // namespace dialvane
