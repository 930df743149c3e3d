// The system's own wording of the last error.

#include "win32/system_error.h"

#include <windows.h>

#include "win32/utf8.h"

namespace dialvane {

// Reads the thread's error code first, before another call can change it, then turns it into one
// sentence ending with the number.
std::string LastErrorText() {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n && text ? std::wstring(text, n) : std::wstring();
    if (text) LocalFree(text);
    // Strips the ending so that the number fits inside the sentence: "Access is denied.\r\n" for
    // code 5 becomes "Access is denied (5)."
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    if (message.empty()) return "system error " + std::to_string(code);
    return Narrow(message) + " (" + std::to_string(code) + ").";
}

}  // namespace dialvane
