// The Run key of the registry in its 32-bit view: read, write, remove.

#include "win32/run_key.h"

#include <windows.h>

#include <stdexcept>

#include "win32/library.h"
#include "win32/registry_key.h"
#include "win32/utf8.h"

namespace dialvane {
namespace {

// The registration lives in the 32-bit view, also for the 64-bit build.
constexpr REGSAM RunView = KEY_WOW64_32KEY;

}  // namespace

bool IsWow64() {
    const LibraryHandle kernel(LoadLibraryW(L"kernel32.dll"));
    using IsWow64Function = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto isWow64 = ProcAs<IsWow64Function>(kernel.get(), "IsWow64Process");
    BOOL flag = FALSE;
    return isWow64 && isWow64(GetCurrentProcess(), &flag) && flag != FALSE;
}

bool Is64BitWindows() {
#ifdef _WIN64
    // A 64-bit process is no WOW64 process, yet only 64-bit Windows runs it.
    return true;
#else
    return IsWow64();
#endif
}

std::wstring RunKeyPath() {
    return L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
}

std::optional<std::wstring> ReadRunValue(const std::wstring& path, const std::wstring& name) {
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | RunView, key.Out()) !=
        ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw std::runtime_error("Invalid data type for '" + Narrow(name) + "'");
    // Room for a zero that the stored text may lack; read again if it grew.
    std::wstring text;
    do {
        text.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = DWORD(text.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(text.data()), &size);
    } while (status == ERROR_MORE_DATA);
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw std::runtime_error("Invalid data type for '" + Narrow(name) + "'");
    text.resize(size / sizeof(wchar_t));
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

long WriteRunValue(const std::wstring& path, const std::wstring& name, const std::wstring& data) {
    RegistryKey key;
    LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE | RunView, nullptr, key.Out(), nullptr);
    if (status != ERROR_SUCCESS) return status;
    return RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          DWORD((data.size() + 1) * sizeof(wchar_t)));
}

long DeleteRunValue(const std::wstring& path, const std::wstring& name) {
    return DeleteMachineValue(path, name, RunView);
}

}  // namespace dialvane
