// Screen figures and the pointer through user32.

#include "win32/win_screen.h"

#include <windows.h>

namespace dialvane::win32 {

int WinScreen::FullScreenWidth() {
    return GetSystemMetrics(SM_CXFULLSCREEN);
}

TPoint WinScreen::CursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

TRect WinScreen::WorkAreaOf(const TRect& window) {
    const RECT r{window.Left, window.Top, window.Right, window.Bottom};
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        return {work.left, work.top, work.right, work.bottom};
    }
    return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

}  // namespace dialvane::win32
