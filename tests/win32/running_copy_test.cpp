// The real Dialvane.exe started again while it runs: the later start shows
// the running gauge and ends, and the running copy stays the only gauge,
// whichever way the later start spells the settings file's path; a start
// that finds the file held and nobody answering says so and ends.

#include "win32/running_copy.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "program.h"
#include "shell/settings_file.h"
#include "temp_folder.h"
#include "win32/registry_key.h"
#include "win32/win_files.h"

namespace dialvane {
namespace {

using namespace testing;

constexpr UINT kIconTray = 1124;

class RunningCopyTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }

    // Waits for the program's gauge and its first shadow; the gauge.
    static HWND StartGauge(Program& program) {
        EXPECT_TRUE(program.Started());
        HWND gauge = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            gauge = program.Gauge();
            return gauge && program.Shadow(0) && IsWindowVisible(program.Shadow(0));
        })) << "no gauge";
        return gauge;
    }
    // Waits for a later start to end with `code`; true when it made none of
    // the program's windows meanwhile.
    static bool EndsWithoutAWindow(Program& later, DWORD code = 0) {
        bool made = false;
        EXPECT_TRUE(WaitFor(
            [&] {
                made = made || !OwnWindows(later).empty();
                return later.Ended(0);
            },
            20000))
            << "the later start kept running";
        EXPECT_EQ(later.ExitCode(), code);
        return !made;
    }
    // The process's windows of the program's own classes (the system may
    // give any process helper windows of its own).
    static std::vector<HWND> OwnWindows(const Program& program) {
        std::vector<HWND> own;
        for (HWND h : program.Windows()) {
            wchar_t name[64] = {};
            GetClassNameW(h, name, 64);
            const std::wstring c = name;
            if (c.rfind(L"Dialvane", 0) == 0 || c == L"ProcessAccounting") own.push_back(h);
        }
        return own;
    }
    // Waits for a later start's message box, checks that it names the held
    // settings file and that the start made none of the program's windows,
    // closes it and waits for the start to end with 1.
    static void SaysItDoesNotAnswerAndEnds(Program& later) {
        bool made = false;
        HWND box = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                made = made || !OwnWindows(later).empty();
                return (box = later.MessageBoxWindow(L"Dialvane")) != nullptr || later.Ended(0);
            },
            20000))
            << "the later start kept running without a message";
        ASSERT_NE(box, nullptr) << "the later start ended without a message, exit code "
                                << later.ExitCode();
        EXPECT_EQ(Program::MessageText(box),
                  L"Dialvane already runs for the settings file \"" + SettingsPath().wstring() +
                      L"\", but it does not answer (it may hang, or run in another session of "
                      L"this user). This start ends.");
        EXPECT_FALSE(later.Ended(300)) << "it ended before the message was read";
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitFor(
            [&] {
                made = made || !OwnWindows(later).empty();
                return later.Ended(0);
            },
            15000));
        EXPECT_EQ(later.ExitCode(), 1u);
        EXPECT_FALSE(made) << "the later start made a window";
    }
    // The main windows of every gauge on the desktop.
    static int Gauges() {
        int count = 0;
        for (HWND h = FindWindowExW(nullptr, nullptr, L"DialvaneLayeredWindow", L"Form1"); h;
             h = FindWindowExW(nullptr, h, L"DialvaneLayeredWindow", L"Form1")) {
            ++count;
        }
        return count;
    }
};

TEST_F(RunningCopyTest, ASecondStartShowsTheHiddenGaugeAndEnds) {
    Program first;
    HWND main = StartGauge(first);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitFor([] { return fs::exists(SettingsPath()); }));
    const auto written = fs::last_write_time(SettingsPath());
    const std::vector<HWND> windows = OwnWindows(first);

    auto shown = [&] { return IsWindowVisible(main) && IsWindowVisible(first.Shadow(0)); };
    auto hidden = [&] { return !IsWindowVisible(main) && !IsWindowVisible(first.Shadow(0)); };
    PostMessageW(main, kIconTray, MAKEWPARAM(1800, 1060), MAKELPARAM(WM_CONTEXTMENU, 0));
    ASSERT_TRUE(WaitFor(hidden));

    Program second;
    EXPECT_TRUE(EndsWithoutAWindow(second)) << "the second start made a window";
    EXPECT_TRUE(WaitFor(shown)) << "the hidden gauge was not shown";
    EXPECT_EQ(Gauges(), 1);
    EXPECT_EQ(OwnWindows(first), windows);
    EXPECT_EQ(fs::last_write_time(SettingsPath()), written) << "the settings file was written";

    // Started while shown: it stays shown, and the tray icon hides it again.
    Program third;
    EXPECT_TRUE(EndsWithoutAWindow(third));
    EXPECT_TRUE(shown());
    PostMessageW(main, kIconTray, MAKEWPARAM(1800, 1060), MAKELPARAM(WM_CONTEXTMENU, 0));
    EXPECT_TRUE(WaitFor(hidden));
    EXPECT_FALSE(first.Ended(0));
}

TEST_F(RunningCopyTest, TwoStartsAtOnceGiveOneGauge) {
    // Both race for the mutex before either has a window: the loser waits
    // for the winner to come up.
    Program a;
    Program b;
    ASSERT_TRUE(WaitFor([&] { return a.Ended(0) || b.Ended(0); }, 20000)) << "both kept running";
    Program& loser = a.Ended(0) ? a : b;
    Program& winner = a.Ended(0) ? b : a;
    EXPECT_EQ(loser.ExitCode(), 0u);
    EXPECT_NE(StartGauge(winner), nullptr);
    EXPECT_EQ(Gauges(), 1);
}

TEST_F(RunningCopyTest, AKilledCopyLeavesTheNextStartFree) {
    {
        Program first;
        ASSERT_NE(StartGauge(first), nullptr);
    }  // ended with TerminateProcess: the mutex is left, not let go
    Program next;
    ASSERT_NE(StartGauge(next), nullptr) << "blocked by the killed copy";
    Program later;
    EXPECT_TRUE(EndsWithoutAWindow(later));
    EXPECT_FALSE(next.Ended(0));
}

TEST_F(RunningCopyTest, ARenamedCopyIsAnotherGaugeButAnotherCaseIsNot) {
    TempFolder folder;
    fs::create_directory(folder.Path() / L"lower");
    const fs::path program = Program::TestsFolder() / L"Dialvane.exe";
    fs::copy_file(program, folder.Path() / L"Gauge.exe");
    fs::copy_file(program, folder.Path() / L"lower" / L"dialvane.exe");

    Program first;
    ASSERT_NE(StartGauge(first), nullptr);
    // Its own title, its own settings file: its own gauge.
    Program renamed(folder.Path() / L"Gauge.exe");
    EXPECT_NE(StartGauge(renamed), nullptr);
    EXPECT_TRUE(WaitFor([] { return fs::exists(DataFolder() / L"Gauge.ini"); }));
    EXPECT_EQ(Gauges(), 2);
    // "dialvane.ini" is the same file as "Dialvane.ini" here.
    Program lower(folder.Path() / L"lower" / L"dialvane.exe");
    EXPECT_TRUE(EndsWithoutAWindow(lower));
    EXPECT_EQ(Gauges(), 2);
}

// Makes the user's local application-data folder read as `spelling` for the
// programs started meanwhile, and puts the stored value back on the way out.
class LocalAppDataSpelledAs {
  public:
    explicit LocalAppDataSpelledAs(const std::wstring& spelling) {
        RegOpenKeyExW(HKEY_CURRENT_USER, ShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      key_.Out());
        DWORD size = 0;
        had_ = RegQueryValueExW(key_.Get(), ValueName, nullptr, &type_, nullptr, &size) == 0;
        if (had_) {
            old_.resize(size);
            RegQueryValueExW(key_.Get(), ValueName, nullptr, &type_, old_.data(), &size);
        }
        RegSetValueExW(key_.Get(), ValueName, 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(spelling.c_str()),
                       DWORD((spelling.size() + 1) * sizeof(wchar_t)));
    }
    ~LocalAppDataSpelledAs() {
        if (had_) {
            RegSetValueExW(key_.Get(), ValueName, 0, type_, old_.data(), DWORD(old_.size()));
        } else {
            RegDeleteValueW(key_.Get(), ValueName);
        }
    }
    LocalAppDataSpelledAs(const LocalAppDataSpelledAs&) = delete;
    LocalAppDataSpelledAs& operator=(const LocalAppDataSpelledAs&) = delete;

  private:
    static constexpr const wchar_t* ShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr const wchar_t* ValueName = L"Local AppData";
    RegistryKey key_;
    bool had_ = false;
    DWORD type_ = REG_EXPAND_SZ;
    std::vector<BYTE> old_;
};

// `folder` through wine's drive of the whole Unix file system; nullopt on
// Windows.
std::optional<std::wstring> ThroughRootDrive(const std::wstring& folder) {
    using UnixName = char* (*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return std::nullopt;
    char* name = unixName(folder.c_str());
    if (!name) return std::nullopt;
    std::wstring spelled = L"Z:" + Widen(name);
    HeapFree(GetProcessHeap(), 0, name);
    std::replace(spelled.begin(), spelled.end(), L'/', L'\\');
    return spelled;
}

fs::path LockPath() {
    return DataFolder() / L"Dialvane.ini.lock";
}

// Opens the lock file as the running copy does, without any sharing.
HANDLE HoldLockFile() {
    return CreateFileW(LockPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(RunningCopyTest, TheRunningCopyHoldsTheLockFileUntilItEnds) {
    {
        Program first;
        ASSERT_NE(StartGauge(first), nullptr);
        HANDLE h = CreateFileW(LockPath().c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "the lock file is not held";
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }  // ended with TerminateProcess
    EXPECT_TRUE(WaitFor([] {
        HANDLE h = HoldLockFile();
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
        return true;
    })) << "the killed copy's lock file was not let go";
}

TEST_F(RunningCopyTest, AStartThroughAnotherSpellingOfTheFolderHandsOver) {
    const std::wstring local = Widen(WinFiles().AppDataFolder().value_or(""));
    ASSERT_FALSE(local.empty());
    std::wstring upper = local;
    CharUpperBuffW(upper.data(), DWORD(upper.size()));
    const std::wstring last = local.substr(local.find_last_of(L'\\') + 1);
    std::vector<std::pair<const char*, std::wstring>> spellings = {
        {"another letter case", upper},
        {"a way up and back", local + L"\\..\\" + last},
        {"the long-path prefix", L"\\\\?\\" + local},
    };
    if (auto root = ThroughRootDrive(local)) spellings.emplace_back("another drive", *root);

    // Without a lock file (a folder in its way) the mutex stands in, keyed
    // the same way.
    for (const bool lockFile : {true, false}) {
        for (const auto& [what, spelling] : spellings) {
            SCOPED_TRACE(std::string(what) + (lockFile ? ", lock file" : ", mutex"));
            RemoveDataFolder();
            if (!lockFile) {
                ASSERT_TRUE(fs::create_directories(LockPath()));
            }
            Program first;
            HWND main = StartGauge(first);
            ASSERT_NE(main, nullptr);
            PostMessageW(main, kIconTray, MAKEWPARAM(1800, 1060), MAKELPARAM(WM_CONTEXTMENU, 0));
            ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));

            LocalAppDataSpelledAs spelled(spelling);
            ASSERT_EQ(WinFiles().AppDataFolder(), Narrow(spelling))
                << "the spelling does not reach the programs";
            Program later;
            EXPECT_TRUE(EndsWithoutAWindow(later)) << "the later start made a window";
            EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main); })) << "not shown";
            EXPECT_EQ(Gauges(), 1);
        }
    }
}

TEST_F(RunningCopyTest, AStartThatFindsTheFileHeldAndNobodyAnsweringSaysSoAndEnds) {
    // Each holder keeps the settings file's guard and has no main window that
    // answers; what it holds is let go when the holder goes.
    struct Holder {
        HANDLE lock = INVALID_HANDLE_VALUE;
        std::optional<RunningCopy> copy;
        std::optional<Program> hung;
        ~Holder() {
            if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        }
    };
    struct Case {
        const char* what;
        void (*hold)(Holder&);
    };
    const Case cases[] = {
        {"another program holds the lock file",
         [](Holder& h) {
             ASSERT_TRUE(fs::create_directory(DataFolder()));
             h.lock = HoldLockFile();
             ASSERT_NE(h.lock, INVALID_HANDLE_VALUE);
         }},
        {"a silent copy holds the lock file",
         [](Holder& h) {
             WinFiles files;
             h.copy.emplace(SettingsPathWithFolder(files, "Dialvane"));
             ASSERT_NE(h.copy->Message(), 0u);
             ASSERT_EQ(h.copy->Claim(), ClaimOutcome::Run);
             ASSERT_EQ(HoldLockFile(), INVALID_HANDLE_VALUE);
         }},
        {"a silent copy holds the mutex where no lock file can be made",
         [](Holder& h) {
             ASSERT_TRUE(fs::create_directory(DataFolder()));
             ASSERT_TRUE(fs::create_directory(LockPath()));
             WinFiles files;
             h.copy.emplace(SettingsPathWithFolder(files, "Dialvane"));
             ASSERT_EQ(h.copy->Claim(), ClaimOutcome::Run);
         }},
        {"the running copy hangs",
         [](Holder& h) {
             h.hung.emplace();
             ASSERT_NE(StartGauge(*h.hung), nullptr);
             h.hung->Freeze();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveDataFolder();
        Holder holder;
        c.hold(holder);
        if (::testing::Test::HasFatalFailure()) return;
        const bool settingsBefore = fs::exists(SettingsPath());
        const int gauges = Gauges();

        Program later;
        SaysItDoesNotAnswerAndEnds(later);
        EXPECT_EQ(Gauges(), gauges);
        EXPECT_EQ(fs::exists(SettingsPath()), settingsBefore);
    }
}

}  // namespace
}  // namespace dialvane
