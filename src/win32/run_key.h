#pragma once
// The start-with-Windows registration: a string value named as the program's
// title in the machine-wide Run key. Dialvane reads it; Bootlace writes and
// removes it. Both open the key in the registry's 32-bit view
// (KEY_WOW64_32KEY), whichever build runs, so that the 32- and the 64-bit
// builds see the same registration; 32-bit Windows has only that view.

#include <optional>
#include <string>

namespace dialvane {

// True on 64-bit Windows: always for a 64-bit build, else when this 32-bit
// process runs under WOW64 (IsWow64Process, looked up at run time).
bool Is64BitWindows();
// True when IsWow64Process says that this process runs under WOW64; false
// also when the function is missing or fails.
bool IsWow64();

// The Run key's path below HKEY_LOCAL_MACHINE (runKey), to be opened in the
// 32-bit view.
std::wstring RunKeyPath();

// The text of the value `name` in the key `path` below HKEY_LOCAL_MACHINE,
// opened read-only in the 32-bit view; nullopt when the key or the value is
// missing. Throws when the value is not of a string type.
std::optional<std::wstring> ReadRunValue(const std::wstring& path, const std::wstring& name);

// Writes `data` as a string value, making the key where it is missing;
// removes the value (a missing one counts as removed). Both in the 32-bit
// view. The system's error code, 0 on success.
long WriteRunValue(const std::wstring& path, const std::wstring& name, const std::wstring& data);
long DeleteRunValue(const std::wstring& path, const std::wstring& name);

}  // namespace dialvane
