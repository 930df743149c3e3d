#pragma once
// The dpi of a monitor or a window as the program sees it. The program
// declares per-monitor awareness in its manifest, so these are the monitors'
// own dpi. What Windows 8.1 and 10 added for it is looked up at run time:
// before them every monitor has the screen's dpi.

#include <windows.h>

namespace dialvane {

// The monitor's effective dpi (GetDpiForMonitor, Windows 8.1 and later),
// else the screen's.
UINT MonitorDpi(HMONITOR monitor);
// The window's dpi (GetDpiForWindow, Windows 10 1607 and later), else that
// of the monitor holding most of it.
UINT WindowDpi(HWND window);
// The window rectangle around the client rectangle `rect` at `dpi`
// (AdjustWindowRectExForDpi where the system has it, else
// AdjustWindowRectEx, whose frame is that of the screen's dpi).
bool AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace dialvane
