// The start-with-Windows check and the launch of Bootlace.exe.

#include "win32/win_start_with_system.h"

// after windows.h
#include <shellapi.h>

#include "win32/run_key.h"
#include "win32/utf8.h"

namespace dialvane::win32 {

std::wstring SiblingParameters(const std::string& argument, const std::string& title,
                               const std::string& programPath) {
    // Neither a file name nor a path can hold a quote, and the path ends in
    // the program's name, never in a backslash that would escape the quote.
    return Widen(argument) + L" \"" + Widen(title) + L"\" \"" + Widen(programPath) + L"\"";
}

WinStartWithSystem::WinStartWithSystem(HWND window, std::string programPath)
    : window_(window), programPath_(std::move(programPath)), TheKey(RunKeyPath(IsWindows64())) {}

bool WinStartWithSystem::ReadFromRunKey(const std::string& title) {
    const auto text = ReadRunValue(TheKey, Widen(title));
    return text && !text->empty();
}

std::optional<int32_t> WinStartWithSystem::SystemVersion() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);  // 276 bytes
    if (!GetVersionExW(&version)) return std::nullopt;
    return int32_t(version.dwMajorVersion * 10 + version.dwMinorVersion);
}

int32_t WinStartWithSystem::StartSibling(const std::string& verb, const std::string& argument,
                                         const std::string& title) {
    const std::string folder = programPath_.substr(0, programPath_.find_last_of('\\') + 1);
    const std::wstring file = Widen(folder + "Bootlace.exe");
    const std::wstring parameters = SiblingParameters(argument, title, programPath_);
    const HINSTANCE result = ShellExecuteW(window_, Widen(verb).c_str(), file.c_str(),
                                           parameters.c_str(), nullptr, SW_HIDE);
    return int32_t(reinterpret_cast<INT_PTR>(result));
}

}  // namespace dialvane::win32
