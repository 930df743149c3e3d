// Bootlace.exe: writes ("1") or removes ("0") the start-with-Windows value of
// the program named on its command line. Started elevated by the program;
// exits with 0 on success, else with a non-zero code.

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <string>
#include <vector>

#include "win32/bootlace_request.h"
#include "win32/run_key.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kNoProgram = 3;
constexpr int kRegistryError = 4;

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
    using namespace dialvane::win32;
    const auto request = ParseBootlaceArguments(Arguments());
    if (!request) return kBadArguments;
    const std::wstring key = RunKeyPath(IsWindows64());
    if (!request->Register) {
        return DeleteRunValue(key, request->Title) == ERROR_SUCCESS ? 0 : kRegistryError;
    }
    // Only an existing program is registered: a mistyped path would start
    // nothing at every logon.
    if (!IsFile(request->ProgramPath)) return kNoProgram;
    const long status = WriteRunValue(key, request->Title, RunValueData(request->ProgramPath));
    return status == ERROR_SUCCESS ? 0 : kRegistryError;
}
