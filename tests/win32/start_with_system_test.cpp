// Start with Windows: the Run key's path, reading the registration, the
// sibling's command line, and Bootlace.exe writing and removing the value.

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "pump.h"
#include "temp_folder.h"
#include "win32/bootlace_request.h"
#include "win32/module_file.h"
#include "win32/run_key.h"
#include "win32/utf8.h"
#include "win32/win_launcher.h"
#include "win32/win_start_with_system.h"

namespace dialvane::win32 {
namespace {

using testing::TempFolder;

TEST(RunKey, PathByWindowsBitnessAndTheBuildsView) {
    EXPECT_EQ(RunKeyPath(false), L"Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    EXPECT_EQ(RunKeyPath(true), L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run");
#ifdef _WIN64
    // A 64-bit process is no WOW64 process, and still on 64-bit Windows: it
    // reads the 32-bit view by name, as the 32-bit build does there.
    EXPECT_FALSE(IsWow64());
    EXPECT_TRUE(IsWindows64());
#else
    EXPECT_EQ(IsWindows64(), IsWow64());
#endif
    EXPECT_EQ(WinStartWithSystem(nullptr, "C:\\x\\Dialvane.exe").RunKey(),
              RunKeyPath(IsWindows64()));
}

// A value name of this test run, removed again at the end.
class RunValue {
  public:
    explicit RunValue(const std::string& tag)
        : name_("DialvaneTest-" + std::to_string(GetCurrentProcessId()) + "-" + tag) {}
    ~RunValue() { DeleteRunValue(RunKeyPath(IsWindows64()), Widen(name_)); }
    const std::string& Name() const { return name_; }
    void Set(DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, RunKeyPath(IsWindows64()).c_str(), 0, nullptr,
                                  0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, Widen(name_).c_str(), 0, type, static_cast<const BYTE*>(data),
                                 size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    std::optional<std::wstring> Read() const {
        return ReadRunValue(RunKeyPath(IsWindows64()), Widen(name_));
    }

  private:
    std::string name_;
};

TEST(RunKey, RegisteredExactlyWhenAStringValueOfTheTitleHoldsText) {
    WinStartWithSystem start(nullptr, "C:\\x\\Dialvane.exe");
    RunValue missing("missing");
    EXPECT_FALSE(start.ReadFromRunKey(missing.Name()));

    struct Case {
        const char* tag;
        DWORD type;
        std::wstring text;
        bool registered;
    };
    const Case cases[] = {
        {"sz", REG_SZ, L"\"C:\\Program Files\\Dialvane\\Dialvane.exe\"", true},
        {"expand", REG_EXPAND_SZ, L"%ProgramFiles%\\Dialvane.exe", true},
        {"empty", REG_SZ, L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        RunValue value(c.tag);
        value.Set(c.type, c.text.c_str(), DWORD((c.text.size() + 1) * sizeof(wchar_t)));
        EXPECT_EQ(start.ReadFromRunKey(value.Name()), c.registered);
        EXPECT_EQ(value.Read(), c.text);
    }

    // Stored without its terminating zero: still read whole.
    RunValue bare("bare");
    const std::wstring text = L"C:\\a.exe";
    bare.Set(REG_SZ, text.c_str(), DWORD(text.size() * sizeof(wchar_t)));
    EXPECT_EQ(bare.Read(), text);

    // Not a string: the registry's data-type error, for the guard to show.
    RunValue number("dword");
    const DWORD one = 1;
    number.Set(REG_DWORD, &one, sizeof(one));
    try {
        start.ReadFromRunKey(number.Name());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid data type for '" + number.Name() + "'");
    }
}

TEST(StartWithSystem, CaptionAndSystemVersion) {
    WinStartWithSystem start(nullptr, "C:\\x\\Dialvane.exe");
    EXPECT_EQ(start.MenuCaption(), "Start with windows");
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof(v);
    ASSERT_EQ(sizeof(v), 276u);
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_EQ(start.SystemVersion(), int32_t(v.dwMajorVersion * 10 + v.dwMinorVersion));
    EXPECT_GE(*start.SystemVersion(), 60);
}

TEST(StartWithSystem, SiblingParametersQuoteTitleAndPath) {
    EXPECT_EQ(SiblingParameters("1", "Dialvane", "C:\\Program Files\\My Gauge\\Dialvane.exe"),
              L"1 \"Dialvane\" \"C:\\Program Files\\My Gauge\\Dialvane.exe\"");
    EXPECT_EQ(SiblingParameters("0", "My gauge", "\\\\server\\share\\My gauge.exe"),
              L"0 \"My gauge\" \"\\\\server\\share\\My gauge.exe\"");
}

TEST(Bootlace, ArgumentsAreAFlagATitleAndAFullPath) {
    using Args = std::vector<std::wstring>;
    struct Case {
        Args args;
        bool valid;
        bool registers;
    };
    const Case cases[] = {
        {{L"1", L"Dialvane", L"C:\\Program Files\\Dialvane\\Dialvane.exe"}, true, true},
        {{L"0", L"Dialvane", L"C:\\D\\Dialvane.exe"}, true, false},
        {{L"1", L"My gauge", L"\\\\server\\share\\My gauge.exe"}, true, true},
        {{L"1", L"Dialvane"}, false, false},
        {{L"1"}, false, false},
        {{}, false, false},
        {{L"1", L"Dialvane", L"C:\\D\\Dialvane.exe", L"extra"}, false, false},
        {{L"2", L"Dialvane", L"C:\\D\\Dialvane.exe"}, false, false},
        {{L"", L"Dialvane", L"C:\\D\\Dialvane.exe"}, false, false},
        {{L"1", L"", L"C:\\D\\Dialvane.exe"}, false, false},
        {{L"1", L"Dialvane", L"Dialvane.exe"}, false, false},
        {{L"1", L"Dialvane", L"D\\Dialvane.exe"}, false, false},
        {{L"1", L"Dialvane", L"C:Dialvane.exe"}, false, false},
        {{L"1", L"Dialvane", L"C:\\D\\"}, false, false},
        {{L"1", L"Dialvane", L"C:\\D\\a.exe\" /evil \"x"}, false, false},
        {{L"1", L"Dia\"lvane", L"C:\\D\\Dialvane.exe"}, false, false},
        {{L"1", L"Dia\nlvane", L"C:\\D\\Dialvane.exe"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.args.size() << " " << (c.args.empty() ? "" : Narrow(c.args.back())));
        const auto request = ParseBootlaceArguments(c.args);
        ASSERT_EQ(request.has_value(), c.valid);
        if (!request) continue;
        EXPECT_EQ(request->Register, c.registers);
        EXPECT_EQ(request->Title, c.args[1]);
        EXPECT_EQ(request->ProgramPath, c.args[2]);
    }
    EXPECT_EQ(RunValueData(L"C:\\Program Files\\D\\Dialvane.exe"),
              L"\"C:\\Program Files\\D\\Dialvane.exe\"");
}

std::string BuildFolder() {
    std::string folder = ModuleFilePath();
    return folder.erase(folder.find_last_of('\\') + 1);
}

// Runs Bootlace.exe of the build folder with this command-line tail; its exit code.
DWORD RunBootlace(const std::wstring& tail) {
    const std::wstring exe = Widen(BuildFolder() + "Bootlace.exe");
    std::wstring command = L"\"" + exe + L"\" " + tail;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return 0xDEAD;
    }
    DWORD code = 0xDEAD;
    if (WaitForSingleObject(info.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
}

// A program file in a folder with blanks.
std::string FakeProgram(const TempFolder& folder) {
    std::filesystem::create_directories(folder.Path() / L"My Gauges");
    const std::string path = folder / L"My Gauges\\Gauge 2.exe";
    std::ofstream(std::filesystem::path(Widen(path))) << "not run";
    return path;
}

TEST(Bootlace, OneWritesTheQuotedPathThatTheProgramReadsZeroRemovesIt) {
    TempFolder folder;
    const std::string program = FakeProgram(folder);
    RunValue value("bootlace");
    WinStartWithSystem start(nullptr, program);

    ASSERT_EQ(RunBootlace(SiblingParameters("1", value.Name(), program)), 0u);
    EXPECT_EQ(value.Read(), L"\"" + Widen(program) + L"\"");
    EXPECT_TRUE(start.ReadFromRunKey(value.Name()));

    ASSERT_EQ(RunBootlace(SiblingParameters("0", value.Name(), program)), 0u);
    EXPECT_EQ(value.Read(), std::nullopt);
    EXPECT_FALSE(start.ReadFromRunKey(value.Name()));
    // Removing what is not there succeeds: the value is gone.
    EXPECT_EQ(RunBootlace(SiblingParameters("0", value.Name(), program)), 0u);
}

TEST(Bootlace, RefusesBadArgumentsAndMissingProgramsWithoutWriting) {
    TempFolder folder;
    const std::string program = FakeProgram(folder);
    RunValue value("refused");
    const std::wstring title = Widen(value.Name());
    const std::wstring path = Widen(program);
    const std::wstring tails[] = {
        L"",
        L"1",
        L"1 \"" + title + L"\"",
        L"3 \"" + title + L"\" \"" + path + L"\"",
        L"1 \"" + title + L"\" \"relative\\Gauge.exe\"",
        L"1 \"" + title + L"\" \"" + Widen(folder / L"missing.exe") + L"\"",
        L"1 \"" + title + L"\" \"" + path + L"\" surplus",
    };
    for (const std::wstring& tail : tails) {
        SCOPED_TRACE(Narrow(tail));
        EXPECT_NE(RunBootlace(tail), 0u);
        EXPECT_EQ(value.Read(), std::nullopt);
    }
}

TEST(StartWithSystem, StartSiblingRunsBootlaceFromTheProgramsFolder) {
    // No Bootlace.exe beside this program: "file not found".
    TempFolder empty;
    WinStartWithSystem lonely(nullptr, empty / L"Dialvane.exe");
    EXPECT_EQ(lonely.StartSibling("open", "1", "DialvaneTest"), 2);

    // Beside the build's Bootlace.exe: it runs hidden and registers the program.
    const std::string program = BuildFolder() + "Dialvane.exe";
    RunValue value("sibling");
    WinStartWithSystem start(nullptr, program);
    ASSERT_GT(start.StartSibling("open", "1", value.Name()), 32);
    EXPECT_TRUE(testing::PumpUntil([&] { return start.ReadFromRunKey(value.Name()); }, 20000));
    EXPECT_EQ(value.Read(), L"\"" + Widen(program) + L"\"");
    ASSERT_GT(start.StartSibling("open", "0", value.Name()), 32);
    EXPECT_TRUE(testing::PumpUntil([&] { return !start.ReadFromRunKey(value.Name()); }, 20000));
}

TEST(WinLauncher, TaskManagerComesFromTheSystemFolder) {
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const std::wstring path = TaskManagerPath();
    EXPECT_EQ(path, std::wstring(system) + L"\\taskmgr.exe");
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Ids of the running processes of this executable name.
std::set<DWORD> ProcessIds(const std::wstring& exe) {
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, exe.c_str()) == 0) ids.insert(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

TEST(WinLauncher, StartsTheSystemTaskManager) {
    const std::set<DWORD> before = ProcessIds(L"taskmgr.exe");
    WinLauncher().ShowTaskManager();
    DWORD started = 0;
    ASSERT_TRUE(testing::PumpUntil(
        [&] {
            for (DWORD id : ProcessIds(L"taskmgr.exe")) {
                if (!before.count(id)) started = id;
            }
            return started != 0;
        },
        20000))
        << "no task manager started";
    // Ended again: the one this test started.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, started);
    ASSERT_NE(process, nullptr);
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
}

}  // namespace
}  // namespace dialvane::win32
