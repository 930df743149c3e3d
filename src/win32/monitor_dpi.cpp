// Monitor and window dpi through shcore and user32, looked up at run time.

#include "win32/monitor_dpi.h"

#include <shellscalingapi.h>

#include "win32/library.h"
#include "win32/system_folder.h"

namespace dialvane {
namespace {

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// shcore.dll exists from Windows 8.1 on; it stays loaded for the run.
GetDpiForMonitorFn GetDpiForMonitorProc() {
    static const LibraryHandle shcore(::LoadLibraryW(SystemFilePath(L"shcore.dll").c_str()));
    static const auto proc = ProcAs<GetDpiForMonitorFn>(shcore.get(), "GetDpiForMonitor");
    return proc;
}

// user32 is linked and loaded with the program.
HMODULE User32() {
    return ::GetModuleHandleW(L"user32.dll");
}

// The screen's device context, for as long as it is owned.
class ScreenDc {
  public:
    ScreenDc() : dc_(::GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_) ::ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;

    HDC Handle() const { return dc_; }

  private:
    HDC dc_;
};

UINT ScreenDpi() {
    const ScreenDc screen;
    if (!screen.Handle()) return 0;
    const int dpi = ::GetDeviceCaps(screen.Handle(), LOGPIXELSX);
    return dpi > 0 ? UINT(dpi) : 0;
}

}  // namespace

UINT MonitorDpi(HMONITOR monitor) {
    if (const auto getDpiForMonitor = GetDpiForMonitorProc(); getDpiForMonitor && monitor) {
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && x != 0) return x;
    }
    return ScreenDpi();
}

UINT WindowDpi(HWND window) {
    static const auto getDpiForWindow = ProcAs<GetDpiForWindowFn>(User32(), "GetDpiForWindow");
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window)) return dpi;
    }
    return MonitorDpi(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

bool AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        ProcAs<AdjustWindowRectExForDpiFn>(User32(), "AdjustWindowRectExForDpi");
    if (adjustForDpi) return adjustForDpi(rect, style, FALSE, exStyle, dpi) != FALSE;
    return ::AdjustWindowRectEx(rect, style, FALSE, exStyle) != FALSE;
}

}  // namespace dialvane
