// Screen figures and the pointer through user32.

#include "win32/win_screen.h"

#include <windows.h>

#include "win32/dpi_scale.h"
#include "win32/monitor_dpi.h"

namespace dialvane {

namespace {

Rect ToRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The monitor's work area, else the primary one's.
Rect WorkAreaOfMonitor(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        return ToRect(work);
    }
    return ToRect(info.rcWork);
}

}  // namespace

Rect WinScreen::PrimaryWorkArea() {
    // The primary monitor is the one holding the origin.
    return WorkAreaOfMonitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

Point WinScreen::CursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

double WinScreen::ScaleOf(const Rect& window) {
    const RECT r{window.Left, window.Top, window.Right, window.Bottom};
    return ScaleOfDpi(MonitorDpi(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST)));
}

Rect WinScreen::WorkAreaOf(const Rect& window) {
    const RECT r{window.Left, window.Top, window.Right, window.Bottom};
    return WorkAreaOfMonitor(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
}

}  // namespace dialvane
