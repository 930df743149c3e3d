// The hidden owner window that keeps the gauge off the task bar.

#include "win32/owner_window.h"

#include <stdexcept>

#include "win32/resource_ids.h"

namespace dialvane {
namespace {

// Registers a plain window class on first use and keeps one unseen, zero-sized popup of it for as
// long as the object lives, for other windows to name as their owner.
constexpr wchar_t kClassName[] = L"DialvaneOwnerWindow";

}  // namespace

OwnerWindow::OwnerWindow(HINSTANCE instance, const std::wstring& title) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (!GetClassInfoExW(instance, kClassName, &existing)) {
        WNDCLASSEXW c{};
        c.cbSize = sizeof(c);
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = instance;
        c.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_MAINICON));
        c.lpszClassName = kClassName;
        if (!RegisterClassExW(&c))
            throw std::runtime_error("Cannot register the owner window class.");
    }
    window_ = CreateWindowExW(0, kClassName, title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              instance, nullptr);
    if (!window_) throw std::runtime_error("Cannot create the owner window.");
}

OwnerWindow::~OwnerWindow() {
    // Destroying an owner also destroys the windows it still owns, so their wrappers should be
    // gone before this runs.
    if (window_) DestroyWindow(window_);
}

}  // namespace dialvane
