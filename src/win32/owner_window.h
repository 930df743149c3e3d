#pragma once
// The application's hidden owner window. The system would give it the
// task-bar button; it is never shown, so there is none.

#include <windows.h>

#include <string>

namespace dialvane {

class OwnerWindow {
  public:
    OwnerWindow(HINSTANCE instance, const std::wstring& title);
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    HWND Handle() const { return window_; }

  private:
    HWND window_ = nullptr;
};

}  // namespace dialvane
