// Bootlace.exe: writes ("1") or removes ("0") the start-with-Windows value of
// the program named on its command line. Started elevated by the program,
// which waits for its exit code (BootlaceExit).

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <string>
#include <vector>

#include "win32/bootlace_request.h"
#include "win32/run_key.h"
#include "win32/startup_approved.h"

namespace {

std::vector<std::wstring> Arguments() {
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list) return {};
    std::vector<std::wstring> arguments(list + (count > 0 ? 1 : 0), list + count);
    LocalFree(list);
    return arguments;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace dialvane;
    const auto request = ParseBootlaceArguments(Arguments());
    if (!request) return BootlaceBadArguments;
    const std::wstring key = RunKeyPath();
    const std::wstring approved = StartupApprovedPath(Is64BitWindows());
    if (!request->Register) {
        if (DeleteRunValue(key, request->Title) != ERROR_SUCCESS) return BootlaceRegistryError;
        // A switch left behind would turn a later registration off; the
        // registration itself is gone either way.
        DeleteStartupApproved(approved, request->Title);
        return BootlaceDone;
    }
    // Only an existing program is registered: a mistyped path would start
    // nothing at every logon.
    if (!IsFile(request->ProgramPath)) return BootlaceNoProgram;
    if (WriteRunValue(key, request->Title, RunValueData(request->ProgramPath)) != ERROR_SUCCESS)
        return BootlaceRegistryError;
    // Asked to start with Windows: an entry switched off in Task Manager is
    // switched on again, or it would stay off.
    if (StartupDisabled(approved, request->Title) &&
        DeleteStartupApproved(approved, request->Title) != ERROR_SUCCESS) {
        return BootlaceRegistryError;
    }
    return BootlaceDone;
}
