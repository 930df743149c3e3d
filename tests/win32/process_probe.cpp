// Lists the running processes of one program file, for the installer test:
//   process_probe.exe NAME
// prints one line per process whose file is named NAME (letter case not
// counting):
//   <id> parent=<file name of its parent, "-" when gone> elevated=<1|0|?>
// "elevated" is the process token's TokenElevation ("?" when unreadable).

#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <memory>
#include <string>

namespace {

struct CloseHandleDeleter {
    void operator()(HANDLE h) const {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};
using Owned = std::unique_ptr<void, CloseHandleDeleter>;

const wchar_t* Elevation(DWORD pid) {
    Owned process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)};
    HANDLE token = nullptr;
    if (!process || !OpenProcessToken(process.get(), TOKEN_QUERY, &token)) return L"?";
    Owned ownedToken{token};
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size))
        return L"?";
    return elevation.TokenIsElevated ? L"1" : L"0";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: process_probe.exe NAME\n");
        return 2;
    }
    Owned snapshot{CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)};
    if (snapshot.get() == INVALID_HANDLE_VALUE) return 1;
    std::map<DWORD, PROCESSENTRY32W> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Process32FirstW(snapshot.get(), &entry); ok;
         ok = Process32NextW(snapshot.get(), &entry)) {
        processes[entry.th32ProcessID] = entry;
    }
    for (const auto& [pid, process] : processes) {
        if (_wcsicmp(process.szExeFile, argv[1]) != 0) continue;
        const auto parent = processes.find(process.th32ParentProcessID);
        std::wprintf(L"%lu parent=%ls elevated=%ls\n", pid,
                     parent == processes.end() ? L"-" : parent->second.szExeFile, Elevation(pid));
    }
    return 0;
}
