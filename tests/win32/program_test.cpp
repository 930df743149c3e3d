// Starts the real Dialvane.exe and looks at what it puts on the screen and
// into its data folder.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "win32/module_file.h"
#include "win32/utf8.h"
#include "win32/win_files.h"

namespace dialvane::win32 {
namespace {

namespace fs = std::filesystem;

fs::path DataFolder() {
    const auto appData = WinFiles().LocalAppDataPath();
    return fs::path(Widen(appData.value_or(""))) / L"Dialvane";
}

fs::path SettingsFile() {
    return DataFolder() / L"Dialvane.ini";
}

void RemoveDataFolder() {
    std::error_code ignored;
    if (fs::exists(DataFolder(), ignored)) {
        for (auto& e : fs::recursive_directory_iterator(DataFolder(), ignored)) {
            SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
    SetFileAttributesW(DataFolder().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(DataFolder(), ignored);
}

std::string ReadBinary(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBinary(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

template <class Done>
bool WaitFor(Done done, DWORD timeoutMs = 30000) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

// One run of Dialvane.exe, ended at the end of the test whatever happened.
class Program {
  public:
    Program() {
        std::string folder = ModuleFilePath();
        folder.erase(folder.find_last_of('\\') + 1);
        std::wstring command = L"\"" + Widen(folder + "Dialvane.exe") + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  Widen(folder).c_str(), &startup, &info_);
    }
    ~Program() {
        if (!started_) return;
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 0);
            WaitForSingleObject(info_.hProcess, 10000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return started_; }
    bool Ended(DWORD timeoutMs) const {
        return WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
    }
    DWORD ExitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

    // The visible layered window of the process: the gauge.
    HWND Gauge() const {
        GaugeSearch search{info_.dwProcessId, nullptr};
        EnumWindows(&FindGauge, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    HWND MessageBoxWindow(const wchar_t* caption) const {
        HWND box = FindWindowW(L"#32770", caption);
        if (!box) return nullptr;
        DWORD pid = 0;
        GetWindowThreadProcessId(box, &pid);
        return pid == info_.dwProcessId ? box : nullptr;
    }

  private:
    struct GaugeSearch {
        DWORD pid;
        HWND found;
    };
    static BOOL CALLBACK FindGauge(HWND h, LPARAM p) {
        auto* search = reinterpret_cast<GaugeSearch*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == search->pid && IsWindowVisible(h) &&
            (GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_LAYERED)) {
            search->found = h;
            return FALSE;
        }
        return TRUE;
    }

    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

struct Layered {
    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
};

Layered LayeredOf(HWND h) {
    Layered l;
    GetLayeredWindowAttributes(h, &l.key, &l.alpha, &l.flags);
    return l;
}

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }
};

TEST_F(ProgramTest, FirstStartShowsSmallOpaqueGaugeAtDefaultLocationAndWritesSettings) {
    Program program;
    ASSERT_TRUE(program.Started());
    HWND gauge = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (gauge = program.Gauge()) != nullptr; }))
        << "no gauge window appeared";

    RECT r{};
    GetWindowRect(gauge, &r);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 117);
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXFULLSCREEN) - 138 - 20);
    EXPECT_EQ(r.top, 20);

    const Layered layered = LayeredOf(gauge);
    EXPECT_EQ(layered.key, RGB(0, 0, 0));
    EXPECT_EQ(layered.alpha, 255);
    EXPECT_EQ(layered.flags, DWORD(LWA_COLORKEY | LWA_ALPHA));

    // Off the task bar: a hidden owner and no app-window style.
    HWND owner = GetWindow(gauge, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_FALSE(GetWindowLongPtrW(gauge, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(gauge, GWL_STYLE) & WS_CAPTION);

    ASSERT_TRUE(WaitFor([] { return fs::exists(SettingsFile()); }));
    EXPECT_EQ(ReadBinary(SettingsFile()), "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");
}

TEST_F(ProgramTest, StoredLargeFormatAndTransparencyAreApplied) {
    ASSERT_TRUE(fs::create_directory(DataFolder()));
    const std::string stored = "1\r\n2\r\n0\r\n0\r\n0\r\nTRUE\r\n";
    WriteBinary(SettingsFile(), stored);

    Program program;
    ASSERT_TRUE(program.Started());
    HWND gauge = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (gauge = program.Gauge()) != nullptr; }));

    RECT r{};
    GetWindowRect(gauge, &r);
    EXPECT_EQ(r.right - r.left, 205);
    EXPECT_EQ(r.bottom - r.top, 160);
    // The default location takes the large face's width; no offset applies.
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXFULLSCREEN) - 193 - 20);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(LayeredOf(gauge).alpha, 153);
    // Reading does not rewrite the file.
    EXPECT_EQ(ReadBinary(SettingsFile()), stored);
}

TEST_F(ProgramTest, DataFolderThatCannotBeMadeEndsTheProgramWithItsMessage) {
    // A file where the data folder should be: the folder can be neither
    // found nor created.
    WriteBinary(DataFolder(), "in the way");

    Program program;
    ASSERT_TRUE(program.Started());
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = program.MessageBoxWindow(L"Dialvane")) != nullptr; }))
        << "no message box titled Dialvane";
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    EXPECT_EQ(std::wstring(text),
              L" Application closes because a datafolder could not be created.");
    EXPECT_EQ(program.Gauge(), nullptr) << "the gauge showed before the message";

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.Ended(15000)) << "the program did not end after the message";
    EXPECT_NE(program.ExitCode(), 0u);
    EXPECT_TRUE(fs::is_regular_file(DataFolder()));
}

}  // namespace
}  // namespace dialvane::win32
