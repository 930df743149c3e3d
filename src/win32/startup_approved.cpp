// Task Manager's on/off switch of a Run value: read and remove.

#include "win32/startup_approved.h"

#include <windows.h>

#include "win32/registry_key.h"

namespace dialvane {
namespace {

// Task Manager, a 64-bit program on 64-bit Windows, keeps the switches in
// the 64-bit view; 32-bit Windows ignores the flag.
constexpr REGSAM ApprovedView = KEY_WOW64_64KEY;

}  // namespace

std::wstring StartupApprovedPath(bool windows64) {
    return std::wstring(
               L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\") +
           (windows64 ? L"Run32" : L"Run");
}

bool StartupApprovedDisables(const std::vector<uint8_t>& data) {
    return !data.empty() && (data[0] & 1) != 0;
}

bool StartupDisabled(const std::wstring& path, const std::wstring& name) {
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE | ApprovedView,
                      key.Out()) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        type != REG_BINARY) {
        return false;
    }
    // Read again if it grew meanwhile.
    std::vector<uint8_t> data;
    LONG status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        data.resize(size);
        status = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, data.data(), &size);
    }
    if (status != ERROR_SUCCESS || type != REG_BINARY) return false;
    data.resize(size);
    return StartupApprovedDisables(data);
}

long DeleteStartupApproved(const std::wstring& path, const std::wstring& name) {
    return DeleteMachineValue(path, name, ApprovedView);
}

}  // namespace dialvane
