#pragma once
// Nothing may be thrown through the system's window procedures: what escapes a
// handler is shown and the message gets its default answer.

#include <windows.h>

#include <exception>

namespace dialvane {

// Shows the text in a message box titled with the application title.
void ShowEscapedError(const char* what) noexcept;

template <class Handler>
LRESULT GuardedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Handler&& handler) {
    try {
        return handler();
    } catch (const std::exception& e) {
        ShowEscapedError(e.what());
    } catch (...) {
        ShowEscapedError("An unexpected error occurred.");
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace dialvane
