#pragma once
// Start with Windows: reads the registration in the Run key, with Task
// Manager's switch beside it, and runs the sibling Bootlace.exe, which
// writes or removes it, waiting for its exit code.

#include <windows.h>

#include <optional>
#include <string>

#include "platform/start_with_system.h"

namespace dialvane {

// The parameters that Bootlace.exe gets: the argument, then the title and
// the program's full path, each quoted so that blanks survive.
std::wstring SiblingParameters(const std::string& argument, const std::string& title,
                               const std::string& programPath);

// What a ShellExecuteExW call came to when it did not start the program:
// nullopt when it did (`started`); Declined when the person said no to the
// elevation prompt (`lastError` ERROR_CANCELLED); else NotStarted with the
// launch error number: `instApp` where it holds one (0 to 32), else the
// number for `lastError`.
std::optional<SiblingRun> LaunchFailure(bool started, DWORD lastError, INT_PTR instApp);

// Waits up to `waitMs` for `process` to end while the thread's messages go
// on being handled. A quit message that arrives meanwhile is posted again
// for the main loop, and the rest of the wait is spent without messages.
// Ended with the exit code, or Unfinished when the time ran out (the
// process is left to go on: an elevated one cannot be ended from here).
SiblingRun WaitForSibling(HANDLE process, DWORD waitMs);

// The message for an exit code of Bootlace.exe (BootlaceExit), or (nullopt)
// for a Bootlace.exe that did not end.
std::string BootlaceMessage(std::optional<int32_t> exitCode);

class WinStartWithSystem : public StartWithSystem {
  public:
    // Long enough for any working Bootlace.exe: it writes one registry value.
    static constexpr DWORD DefaultWaitMs = 30000;

    // `window` owns the elevation prompt; Bootlace.exe is looked for in the
    // folder of `programPath`, the running program's full path. `waitMs`:
    // how long StartSibling waits for it.
    WinStartWithSystem(HWND window, std::string programPath, DWORD waitMs = DefaultWaitMs);

    std::string MenuCaption() override { return "Start with windows"; }
    // The Run value of `title` holds text, and Task Manager has not switched
    // it off. An empty title names no value (it would read the key's default).
    bool IsRegistered(const std::string& title) override;
    std::optional<int32_t> SystemVersion() override;
    // ShellExecuteExW of Bootlace.exe, hidden, then WaitForSibling.
    SiblingRun StartSibling(const std::string& verb, const std::string& argument,
                            const std::string& title) override;
    std::string SiblingMessage(std::optional<int32_t> exitCode) override {
        return BootlaceMessage(exitCode);
    }

    const std::wstring& RunKey() const { return runKey; }
    const std::wstring& StartupApprovedKey() const { return approvedKey_; }

  private:
    HWND window_;
    std::string programPath_;
    DWORD waitMs_;
    std::wstring runKey;
    std::wstring approvedKey_;
};

}  // namespace dialvane
