// The start-with-Windows check and the run of Bootlace.exe.

#include "win32/win_start_with_system.h"

// after windows.h
#include <shellapi.h>

#include <cstdio>
#include <utility>

#include "win32/bootlace_request.h"
#include "win32/run_key.h"
#include "win32/startup_approved.h"
#include "win32/utf8.h"

namespace dialvane {
namespace {

// The launch error numbers of the shell for the system errors that mean the
// same; others pass as they are and get no text.
// clang-format off
const std::pair<DWORD, int32_t> LaunchErrors[] = {
    {ERROR_FILE_NOT_FOUND,      2},
    {ERROR_PATH_NOT_FOUND,      3},
    {ERROR_ACCESS_DENIED,       5},
    {ERROR_NOT_ENOUGH_MEMORY,   8},
    {ERROR_OUTOFMEMORY,         8},
    {ERROR_BAD_EXE_FORMAT,      11},
    {ERROR_SHARING_VIOLATION,   26},
    {ERROR_NO_ASSOCIATION,      31},
    {ERROR_DLL_NOT_FOUND,       32},
};

const std::pair<int32_t, const char*> BootlaceMessages[] = {
    {BootlaceBadArguments,  "Bootlace.exe did not accept the program's name or path. The name, "
                            "up to its first full stop, must not be empty: rename the program, "
                            "for example to Dialvane.exe, and try again."},
    {BootlaceNoProgram,     "Bootlace.exe did not find the program file; it may have been moved "
                            "or renamed while it runs. Start it again and try again."},
    {BootlaceRegistryError, "the registry did not accept the change of the program's value in "
                            "its Run key."},
};
// clang-format on

constexpr const char* BootlacePrefix = "Start with windows failed: ";

// The owner of a process handle: closed when it goes.
class ProcessHandle {
  public:
    explicit ProcessHandle(HANDLE h) : h_(h) {}
    ~ProcessHandle() {
        if (h_) CloseHandle(h_);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    HANDLE Get() const { return h_; }

  private:
    HANDLE h_;
};

// Handles the thread's waiting messages; false when one was the quit
// message, which is posted again for the main loop.
bool PumpMessages() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

SiblingRun Ended(HANDLE process) {
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code)) return {SiblingRun::Result::Unfinished, 0};
    return {SiblingRun::Result::Ended, int32_t(code)};
}

}  // namespace

std::wstring SiblingParameters(const std::string& argument, const std::string& title,
                               const std::string& programPath) {
    // Neither a file name nor a path can hold a quote, and the path ends in
    // the program's name, never in a backslash that would escape the quote.
    return Widen(argument) + L" \"" + Widen(title) + L"\" \"" + Widen(programPath) + L"\"";
}

std::optional<SiblingRun> LaunchFailure(bool started, DWORD lastError, INT_PTR instApp) {
    if (started) return std::nullopt;
    // The shell reports a declined prompt as "access denied" in instApp.
    if (lastError == ERROR_CANCELLED) return SiblingRun{SiblingRun::Result::Declined, 0};
    if (instApp >= 0 && instApp <= 32)
        return SiblingRun{SiblingRun::Result::NotStarted, int32_t(instApp)};
    int32_t number = int32_t(lastError);
    for (const auto& [error, launch] : LaunchErrors) {
        if (error == lastError) number = launch;
    }
    return SiblingRun{SiblingRun::Result::NotStarted, number};
}

SiblingRun WaitForSibling(HANDLE process, DWORD waitMs) {
    const ULONGLONG end = GetTickCount64() + waitMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < end ? DWORD(end - now) : 0;
        const DWORD r =
            MsgWaitForMultipleObjectsEx(1, &process, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (r == WAIT_OBJECT_0) return Ended(process);
        if (r != WAIT_OBJECT_0 + 1) return {SiblingRun::Result::Unfinished, 0};
        if (!PumpMessages()) {
            // The program is ending: no more messages, only the rest of the wait.
            const ULONGLONG after = GetTickCount64();
            const DWORD rest = after < end ? DWORD(end - after) : 0;
            if (WaitForSingleObject(process, rest) == WAIT_OBJECT_0) return Ended(process);
            return {SiblingRun::Result::Unfinished, 0};
        }
    }
}

std::string BootlaceMessage(std::optional<int32_t> exitCode) {
    if (!exitCode) return std::string(BootlacePrefix) + "Bootlace.exe did not finish in time.";
    for (const auto& [code, text] : BootlaceMessages) {
        if (code == *exitCode) return std::string(BootlacePrefix) + text;
    }
    // A crash ends a process with an NTSTATUS code, which reads best in hex.
    char number[16];
    if (*exitCode < 0 || *exitCode > 0xFFFF) {
        std::snprintf(number, sizeof(number), "0x%08X", unsigned(*exitCode));
    } else {
        std::snprintf(number, sizeof(number), "%d", int(*exitCode));
    }
    return std::string(BootlacePrefix) + "Bootlace.exe ended with exit code " + number + ".";
}

WinStartWithSystem::WinStartWithSystem(HWND window, std::string programPath, DWORD waitMs)
    : window_(window),
      programPath_(std::move(programPath)),
      waitMs_(waitMs),
      runKey(RunKeyPath()),
      approvedKey_(StartupApprovedPath(Is64BitWindows())) {}

bool WinStartWithSystem::IsRegistered(const std::string& title) {
    if (title.empty()) return false;
    const std::wstring name = Widen(title);
    const auto text = ReadRunValue(runKey, name);
    return text && !text->empty() && !StartupDisabled(approvedKey_, name);
}

std::optional<int32_t> WinStartWithSystem::SystemVersion() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);  // 276 bytes
    if (!GetVersionExW(&version)) return std::nullopt;
    return int32_t(version.dwMajorVersion * 10 + version.dwMinorVersion);
}

SiblingRun WinStartWithSystem::StartSibling(const std::string& verb, const std::string& argument,
                                            const std::string& title) {
    const std::string folder = programPath_.substr(0, programPath_.find_last_of('\\') + 1);
    const std::wstring file = Widen(folder + "Bootlace.exe");
    const std::wstring parameters = SiblingParameters(argument, title, programPath_);
    const std::wstring wideVerb = Widen(verb);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The process handle to wait on; the launch finished before the call
    // returns; no error box of the shell's own, the core shows its message.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = window_;
    info.lpVerb = wideVerb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    const bool started = ShellExecuteExW(&info);
    const DWORD error = started ? ERROR_SUCCESS : GetLastError();
    const ProcessHandle process(info.hProcess);
    if (auto failure = LaunchFailure(started, error, reinterpret_cast<INT_PTR>(info.hInstApp)))
        return *failure;
    // Started, yet no process to wait on: nothing can be told of its end.
    if (!process.Get()) return {SiblingRun::Result::Unfinished, 0};
    return WaitForSibling(process.Get(), waitMs_);
}

}  // namespace dialvane
