// Start with Windows: the Run key's path and view, reading the registration
// with Task Manager's switch, the sibling's command line, the wait for it and
// what its end means, and Bootlace.exe writing and removing the value.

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
#include "win32/startup_approved.h"
#include "win32/utf8.h"
#include "win32/win_launcher.h"
#include "win32/win_start_with_system.h"

namespace dialvane {
namespace {

using testing::TempFolder;

TEST(RunKey, PathsAndBitness) {
    EXPECT_EQ(RunKeyPath(), L"Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    EXPECT_EQ(StartupApprovedPath(false),
              L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run");
    EXPECT_EQ(StartupApprovedPath(true),
              L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run32");
#ifdef _WIN64
    // A 64-bit process is no WOW64 process, and still on 64-bit Windows.
    EXPECT_FALSE(IsWow64());
    EXPECT_TRUE(Is64BitWindows());
#else
    EXPECT_EQ(Is64BitWindows(), IsWow64());
#endif
    const WinStartWithSystem start(nullptr, "C:\\x\\Dialvane.exe");
    EXPECT_EQ(start.RunKey(), RunKeyPath());
    EXPECT_EQ(start.StartupApprovedKey(), StartupApprovedPath(Is64BitWindows()));
}

// A value name of this test run, removed again at the end.
class RunValue {
  public:
    explicit RunValue(const std::string& tag)
        : name_("DialvaneTest-" + std::to_string(GetCurrentProcessId()) + "-" + tag) {}
    ~RunValue() {
        DeleteRunValue(RunKeyPath(), Widen(name_));
        DeleteStartupApproved(StartupApprovedPath(Is64BitWindows()), Widen(name_));
    }
    const std::string& Name() const { return name_; }
    // Sets the value in the Run key's 32-bit view.
    void Set(DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, RunKeyPath().c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, Widen(name_).c_str(), 0, type, static_cast<const BYTE*>(data),
                                 size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    std::optional<std::wstring> Read() const { return ReadRunValue(RunKeyPath(), Widen(name_)); }
    // Sets Task Manager's switch of the value, where Task Manager keeps it:
    // the 64-bit view.
    void SetSwitch(DWORD type, const std::vector<uint8_t>& data) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, StartupApprovedPath(Is64BitWindows()).c_str(), 0,
                            nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        ASSERT_EQ(
            RegSetValueExW(key, Widen(name_).c_str(), 0, type, data.data(), DWORD(data.size())),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }
    bool HasSwitch() const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, StartupApprovedPath(Is64BitWindows()).c_str(), 0,
                          KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
            return false;
        }
        const bool found = RegQueryValueExW(key, Widen(name_).c_str(), nullptr, nullptr, nullptr,
                                            nullptr) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    }

  private:
    std::string name_;
};

TEST(RunKey, RegisteredExactlyWhenAStringValueOfTheTitleHoldsText) {
    WinStartWithSystem start(nullptr, "C:\\x\\Dialvane.exe");
    RunValue missing("missing");
    EXPECT_FALSE(start.IsRegistered(missing.Name()));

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
        EXPECT_EQ(start.IsRegistered(value.Name()), c.registered);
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
        start.IsRegistered(number.Name());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid data type for '" + number.Name() + "'");
    }
}

// The value names a key path without "Wow6432Node" and opens it in the
// 32-bit view: on 64-bit Windows the system files that view below
// "Wow6432Node" of the 64-bit view, and the 64-bit Run key stays untouched.
TEST(RunKey, TheRegistrationLivesInThe32BitView) {
    RunValue value("view");
    ASSERT_EQ(WriteRunValue(RunKeyPath(), Widen(value.Name()), L"C:\\a.exe"), ERROR_SUCCESS);
    EXPECT_EQ(value.Read(), L"C:\\a.exe");
    const auto valueIn = [&](const wchar_t* path, REGSAM view) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | view, &key) !=
            ERROR_SUCCESS) {
            return false;
        }
        const bool found = RegQueryValueExW(key, Widen(value.Name()).c_str(), nullptr, nullptr,
                                            nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    };
    EXPECT_TRUE(valueIn(RunKeyPath().c_str(), KEY_WOW64_32KEY));
    if (Is64BitWindows()) {
        EXPECT_TRUE(valueIn(L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run",
                            KEY_WOW64_64KEY));
        EXPECT_FALSE(valueIn(RunKeyPath().c_str(), KEY_WOW64_64KEY)) << "in the 64-bit Run key";
    }
    ASSERT_EQ(DeleteRunValue(RunKeyPath(), Widen(value.Name())), ERROR_SUCCESS);
    EXPECT_FALSE(valueIn(RunKeyPath().c_str(), KEY_WOW64_32KEY));
}

TEST(StartupApproved, AnOddFirstByteTurnsTheEntryOff) {
    const std::pair<std::vector<uint8_t>, bool> table[] = {
        {{}, false},
        {{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {{0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {{0x03, 0, 0, 0, 0xd4, 0x0d, 0x43, 0x8d, 0xc8, 0x3b, 0xd9, 0x01}, true},
        {{0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {{0x00}, false},
        {{0x01}, true},
        {{0x02, 0x01}, false},
        {{0xFF}, true},
    };
    for (const auto& [data, disables] : table) {
        SCOPED_TRACE(::testing::Message()
                     << data.size() << " bytes, first " << (data.empty() ? -1 : int(data[0])));
        EXPECT_EQ(StartupApprovedDisables(data), disables);
    }
}

// Turned off in Task Manager: the Run value stays, and the entry shows
// unchecked. A switch of another type, or a switch of another value, changes
// nothing.
TEST(StartupApproved, AnEntrySwitchedOffInTaskManagerIsNotRegistered) {
    WinStartWithSystem start(nullptr, "C:\\x\\Dialvane.exe");
    const std::wstring text = L"\"C:\\x\\Dialvane.exe\"";
    struct Case {
        const char* tag;
        DWORD type;
        std::vector<uint8_t> data;
        bool registered;
    } cases[] = {
        {"off", REG_BINARY, {0x03, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"off7", REG_BINARY, {0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"on", REG_BINARY, {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"on6", REG_BINARY, {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"empty", REG_BINARY, {}, true},
        {"dword", REG_DWORD, {3, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        RunValue value(c.tag);
        value.Set(REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
        value.SetSwitch(c.type, c.data);
        EXPECT_EQ(start.IsRegistered(value.Name()), c.registered);
        EXPECT_EQ(StartupDisabled(StartupApprovedPath(Is64BitWindows()), Widen(value.Name())),
                  !c.registered);
    }
    // A switch without a Run value registers nothing.
    RunValue lone("lone");
    lone.SetSwitch(REG_BINARY, {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(start.IsRegistered(lone.Name()));
    // Removed: the entry is on again.
    RunValue removed("removed");
    removed.Set(REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
    removed.SetSwitch(REG_BINARY, {0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(DeleteStartupApproved(StartupApprovedPath(Is64BitWindows()), Widen(removed.Name())),
              ERROR_SUCCESS);
    EXPECT_FALSE(removed.HasSwitch());
    EXPECT_TRUE(start.IsRegistered(removed.Name()));
    EXPECT_EQ(DeleteStartupApproved(StartupApprovedPath(Is64BitWindows()), Widen(removed.Name())),
              ERROR_SUCCESS)
        << "a missing switch counts as removed";
}

// A program renamed ".exe" has an empty title, which would name the key's
// default value: that is no registration.
TEST(RunKey, AnEmptyTitleNamesNoValue) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, RunKeyPath().c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring text = L"C:\\a.exe";
    ASSERT_EQ(RegSetValueExW(key, L"", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             DWORD((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    WinStartWithSystem start(nullptr, "C:\\x\\Dialvane.exe");
    EXPECT_FALSE(start.IsRegistered(""));
    RegDeleteValueW(key, L"");
    RegCloseKey(key);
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
    EXPECT_TRUE(start.IsRegistered(value.Name()));

    ASSERT_EQ(RunBootlace(SiblingParameters("0", value.Name(), program)), 0u);
    EXPECT_EQ(value.Read(), std::nullopt);
    EXPECT_FALSE(start.IsRegistered(value.Name()));
    // Removing what is not there succeeds: the value is gone.
    EXPECT_EQ(RunBootlace(SiblingParameters("0", value.Name(), program)), 0u);
}

// Asked to register an entry that Task Manager switched off, Bootlace
// switches it on again: otherwise the choice would change nothing. Removing
// the registration takes its switch along.
TEST(Bootlace, SwitchesAnEntryTurnedOffInTaskManagerOnAgain) {
    TempFolder folder;
    const std::string program = FakeProgram(folder);
    RunValue value("switched");
    WinStartWithSystem start(nullptr, program);
    ASSERT_EQ(RunBootlace(SiblingParameters("1", value.Name(), program)), 0u);
    value.SetSwitch(REG_BINARY, {0x03, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_FALSE(start.IsRegistered(value.Name()));

    ASSERT_EQ(RunBootlace(SiblingParameters("1", value.Name(), program)), 0u);
    EXPECT_FALSE(value.HasSwitch());
    EXPECT_TRUE(start.IsRegistered(value.Name()));

    // A switch that leaves it on stays as it is.
    value.SetSwitch(REG_BINARY, {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(RunBootlace(SiblingParameters("1", value.Name(), program)), 0u);
    EXPECT_TRUE(value.HasSwitch());

    value.SetSwitch(REG_BINARY, {0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(RunBootlace(SiblingParameters("0", value.Name(), program)), 0u);
    EXPECT_EQ(value.Read(), std::nullopt);
    EXPECT_FALSE(value.HasSwitch());
}

// Each refusal has its exit code, for the program to tell the person why.
TEST(Bootlace, RefusesBadArgumentsAndMissingProgramsWithoutWriting) {
    TempFolder folder;
    const std::string program = FakeProgram(folder);
    RunValue value("refused");
    const std::wstring title = Widen(value.Name());
    const std::wstring path = Widen(program);
    const std::pair<std::wstring, DWORD> cases[] = {
        {L"", BootlaceBadArguments},
        {L"1", BootlaceBadArguments},
        {L"1 \"" + title + L"\"", BootlaceBadArguments},
        {L"3 \"" + title + L"\" \"" + path + L"\"", BootlaceBadArguments},
        {L"1 \"" + title + L"\" \"relative\\Gauge.exe\"", BootlaceBadArguments},
        {L"1 \"\" \"" + path + L"\"", BootlaceBadArguments},
        {L"1 \"" + title + L"\" \"" + path + L"\" surplus", BootlaceBadArguments},
        {L"1 \"" + title + L"\" \"" + Widen(folder / L"missing.exe") + L"\"", BootlaceNoProgram},
    };
    for (const auto& [tail, code] : cases) {
        SCOPED_TRACE(Narrow(tail));
        EXPECT_EQ(RunBootlace(tail), code);
        EXPECT_EQ(value.Read(), std::nullopt);
    }
}

// A value name longer than the registry takes (16383 characters) is refused
// by the registry itself: Bootlace's registry error.
TEST(Bootlace, ARegistryThatRefusesTheChangeIsReported) {
    TempFolder folder;
    const std::string program = FakeProgram(folder);
    const std::string tooLong(16500, 'D');
    EXPECT_EQ(RunBootlace(SiblingParameters("1", tooLong, program)), DWORD(BootlaceRegistryError));
}

using Result = SiblingRun::Result;

TEST(StartWithSystem, StartSiblingRunsBootlaceFromTheProgramsFolderAndWaitsForIt) {
    // No Bootlace.exe beside this program: "file not found".
    TempFolder empty;
    WinStartWithSystem lonely(nullptr, empty / L"Dialvane.exe");
    EXPECT_EQ(lonely.StartSibling("open", "1", "DialvaneTest"),
              (SiblingRun{Result::NotStarted, 2}));

    // Beside the build's Bootlace.exe: it runs hidden and registers the
    // program, done by the time StartSibling returns.
    const std::string program = BuildFolder() + "Dialvane.exe";
    RunValue value("sibling");
    WinStartWithSystem start(nullptr, program);
    ASSERT_EQ(start.StartSibling("open", "1", value.Name()), (SiblingRun{Result::Ended, 0}));
    EXPECT_TRUE(start.IsRegistered(value.Name()));
    EXPECT_EQ(value.Read(), L"\"" + Widen(program) + L"\"");
    ASSERT_EQ(start.StartSibling("open", "0", value.Name()), (SiblingRun{Result::Ended, 0}));
    EXPECT_FALSE(start.IsRegistered(value.Name()));
}

// Bootlace's failures come back as its exit codes, with a message each: an
// empty title (a program renamed ".exe"), a program file that is gone, a
// registry that refuses.
TEST(StartWithSystem, BootlacesFailuresComeBackAsItsExitCodes) {
    TempFolder folder;
    const std::string program = FakeProgram(folder);
    const std::string beside = program.substr(0, program.find_last_of('\\') + 1);
    ASSERT_TRUE(CopyFileW(Widen(BuildFolder() + "Bootlace.exe").c_str(),
                          Widen(beside + "Bootlace.exe").c_str(), TRUE));
    WinStartWithSystem start(nullptr, program);
    WinStartWithSystem moved(nullptr, beside + "Moved away.exe");
    const struct Case {
        const char* name;
        WinStartWithSystem& start;
        std::string title;
        int32_t code;
    } cases[] = {
        {"empty title", start, "", BootlaceBadArguments},
        {"program gone", moved, "DialvaneTest-moved", BootlaceNoProgram},
        {"registry refuses", start, std::string(16500, 'D'), BootlaceRegistryError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.start.StartSibling("open", "1", c.title), (SiblingRun{Result::Ended, c.code}));
        EXPECT_FALSE(c.start.IsRegistered(c.title));
        EXPECT_EQ(c.start.SiblingMessage(c.code), BootlaceMessage(c.code));
    }
}

// A stand-in Bootlace.exe whose end the test chooses, beside a program in a
// folder of its own.
class StandIn {
  public:
    explicit StandIn(DWORD waitMs = WinStartWithSystem::DefaultWaitMs)
        : start_(nullptr, folder_ / L"Dialvane.exe", waitMs) {
        copied_ = CopyFileW(Widen(BuildFolder() + "sibling_stand_in.exe").c_str(),
                            Widen(folder_ / L"Bootlace.exe").c_str(), TRUE);
    }
    bool Copied() const { return copied_; }
    // "exit N" or "sleep MS".
    SiblingRun Run(const std::string& what) { return start_.StartSibling("open", "1", what); }

  private:
    TempFolder folder_;
    WinStartWithSystem start_;
    bool copied_ = false;
};

TEST(StartWithSystem, TheSiblingsExitCodeOrThatItDidNotEndComesBack) {
    StandIn standIn(1500);
    ASSERT_TRUE(standIn.Copied());
    const std::pair<const char*, SiblingRun> cases[] = {
        {"exit 0", {Result::Ended, 0}},    {"exit 1", {Result::Ended, 1}},
        {"exit 4", {Result::Ended, 4}},    {"exit 77", {Result::Ended, 77}},
        {"sleep 300", {Result::Ended, 0}}, {"sleep 8000", {Result::Unfinished, 0}},
    };
    for (const auto& [what, run] : cases) {
        SCOPED_TRACE(what);
        const ULONGLONG before = GetTickCount64();
        EXPECT_EQ(standIn.Run(what), run);
        EXPECT_LT(GetTickCount64() - before, 6000u);
    }
}

int timerTicks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) {
    ++timerTicks;
}

// Messages go on while it waits: the gauge's timers tick and its windows
// paint. A quit message that comes meanwhile is kept for the main loop, and
// the run still ends as it should.
TEST(StartWithSystem, MessagesFlowWhileItWaitsAndAQuitIsKept) {
    StandIn standIn;
    ASSERT_TRUE(standIn.Copied());
    timerTicks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, CountTick);
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(standIn.Run("sleep 600"), (SiblingRun{Result::Ended, 0}));
    KillTimer(nullptr, timer);
    EXPECT_GE(timerTicks, 5);

    PostQuitMessage(3);
    EXPECT_EQ(standIn.Run("sleep 300"), (SiblingRun{Result::Ended, 0}));
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was lost";
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(StartWithSystem, HowALaunchThatDidNotStartEnds) {
    struct Case {
        bool started;
        DWORD lastError;
        INT_PTR instApp;
        std::optional<SiblingRun> failure;
    } cases[] = {
        {true, ERROR_SUCCESS, 42, std::nullopt},
        // The person said "No": the shell also gives "access denied" in instApp.
        {false, ERROR_CANCELLED, 5, SiblingRun{Result::Declined, 0}},
        {false, ERROR_CANCELLED, 42, SiblingRun{Result::Declined, 0}},
        {false, ERROR_ACCESS_DENIED, 5, SiblingRun{Result::NotStarted, 5}},
        {false, ERROR_FILE_NOT_FOUND, 2, SiblingRun{Result::NotStarted, 2}},
        {false, ERROR_NOT_ENOUGH_MEMORY, 0, SiblingRun{Result::NotStarted, 0}},
        {false, ERROR_FILE_NOT_FOUND, 42, SiblingRun{Result::NotStarted, 2}},
        {false, ERROR_PATH_NOT_FOUND, 42, SiblingRun{Result::NotStarted, 3}},
        {false, ERROR_OUTOFMEMORY, 42, SiblingRun{Result::NotStarted, 8}},
        {false, ERROR_BAD_EXE_FORMAT, 42, SiblingRun{Result::NotStarted, 11}},
        // A system error without a launch number passes as it is (740: elevation required).
        {false, 740, 42, SiblingRun{Result::NotStarted, 740}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.started << " " << c.lastError << " " << c.instApp);
        EXPECT_EQ(LaunchFailure(c.started, c.lastError, c.instApp), c.failure);
    }
}

TEST(StartWithSystem, EachBootlaceExitCodeSaysWhatWentWrong) {
    const std::string prefix = "Start with windows failed: ";
    const std::pair<std::optional<int32_t>, std::string> table[] = {
        {BootlaceBadArguments,
         "Bootlace.exe did not accept the program's name or path. The name, up to its first full "
         "stop, must not be empty: rename the program, for example to Dialvane.exe, and try "
         "again."},
        {BootlaceNoProgram,
         "Bootlace.exe did not find the program file; it may have been moved or renamed while it "
         "runs. Start it again and try again."},
        {BootlaceRegistryError,
         "the registry did not accept the change of the program's value in its Run key."},
        {1, "Bootlace.exe ended with exit code 1."},
        {740, "Bootlace.exe ended with exit code 740."},
        {int32_t(0xC0000005), "Bootlace.exe ended with exit code 0xC0000005."},
        {std::nullopt, "Bootlace.exe did not finish in time."},
    };
    for (const auto& [code, text] : table) {
        SCOPED_TRACE(code.value_or(-1));
        EXPECT_EQ(BootlaceMessage(code), prefix + text);
    }
    WinStartWithSystem start(nullptr, "C:\\x\\Dialvane.exe");
    EXPECT_EQ(start.SiblingMessage(4), BootlaceMessage(4));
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
}  // namespace dialvane
