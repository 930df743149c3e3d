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

WinFiles files;

void WriteRaw(const std::string& path, const std::string& contents) {
    HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, contents.data(), DWORD(contents.size()), &written, nullptr);
    CloseHandle(h);
    ASSERT_EQ(written, contents.size());
}

// Opens `path` as another program reading it would: others may read, not replace it.
HANDLE HoldForReading(const std::string& path) {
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
    EXPECT_EQ(files.ReadFile(path), "1\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"Dialvane.ini"});
}

TEST(WinFiles, ReplaceRefusesReadOnlyFileAndKeepsIt) {
    TempFolder folder;
    const std::string path = folder / L"Dialvane.ini";
    WriteRaw(path, "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_READONLY));

    try {
        files.SaveFile(path, "new\r\n");
        FAIL() << "a read-only file was overwritten";
    } catch (const IoError& e) {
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

    EXPECT_THROW(files.SaveFile(path, "new\r\n"), IoError);
    CloseHandle(holder);

    EXPECT_EQ(files.ReadFile(path), "old contents\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"Dialvane.ini"});
}

// A thread body (stdcall on i686): closes the handle it is given after 60 ms.
DWORD WINAPI CloseAfterAMoment(LPVOID handle) {
    Sleep(60);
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
    WaitForSingleObject(letGo, INFINITE);
    CloseHandle(letGo);
    EXPECT_EQ(files.ReadFile(path), "new\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"Dialvane.ini"});
}

TEST(WinFiles, ReplaceInMissingFolderThrows) {
    TempFolder folder;
    const std::string path = folder / L"missing\\Dialvane.ini";
    EXPECT_THROW(files.SaveFile(path, "x"), IoError);
    EXPECT_FALSE(files.DirectoryExists(folder / L"missing"));
}

TEST(WinFiles, NonAsciiNamesRoundTrip) {
    TempFolder folder;
    const std::string path = folder / L"\u00c5ngstr\u00f6m \u03a9.ini";
    files.SaveFile(path, "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(files.FileExists(path));
    EXPECT_EQ(files.ReadFile(path), "\xc3\xa9t\xc3\xa9");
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
        EXPECT_EQ(files.DirectoryExists(folder / c.name), c.isDirectory);
        EXPECT_EQ(files.FileExists(folder / c.name), c.isFile);
    }
    EXPECT_EQ(files.ReadFile(folder / L"nothing"), std::nullopt);
    EXPECT_EQ(files.ReadFile(folder / L"file.txt"), "x");
}

TEST(WinFiles, CreateDirectoryMakesOnlyTheLastLevel) {
    TempFolder folder;
    EXPECT_FALSE(files.CreateFolder(folder / L"a\\b"));
    EXPECT_FALSE(files.DirectoryExists(folder / L"a"));

    EXPECT_TRUE(files.CreateFolder(folder / L"a"));
    EXPECT_TRUE(files.DirectoryExists(folder / L"a"));
    // A file in the way: the folder cannot be made.
    WriteRaw(folder / L"blocked", "x");
    EXPECT_FALSE(files.CreateFolder(folder / L"blocked"));
    EXPECT_FALSE(files.DirectoryExists(folder / L"blocked"));
}

TEST(WinFiles, LocalAppDataFolderExists) {
    const auto folder = files.LocalAppDataPath();
    ASSERT_TRUE(folder.has_value());
    EXPECT_FALSE(folder->empty());
    EXPECT_NE(folder->back(), '\\');
    EXPECT_TRUE(files.DirectoryExists(*folder)) << *folder;
}

}  // namespace
}  // namespace dialvane
