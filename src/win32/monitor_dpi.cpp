// Monitor and window dpi through shcore and user32, looked up at run time.

#include "win32/monitor_dpi.h"

#include <shellscalingapi.h>

#include "win32/system_folder.h"

namespace dialvane {
namespace {

// GetProcAddress hands out a generic function pointer; going through void*
// keeps the compiler from comparing the two signatures.
template <typename Fn>
Fn ProcAs(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// A library of the system folder, loaded for as long as it is owned.
class SystemLibrary {
  public:
    explicit SystemLibrary(const wchar_t* name)
        : module_(::LoadLibraryW(SystemFilePath(name).c_str())) {}
    ~SystemLibrary() {
        if (module_) ::FreeLibrary(module_);
    }
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    HMODULE Handle() const { return module_; }

  private:
    HMODULE module_;
};

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// shcore.dll exists from Windows 8.1 on; it stays loaded for the run.
GetDpiForMonitorFn GetDpiForMonitorProc() {
    static const SystemLibrary shcore(L"shcore.dll");
    static const auto proc = ProcAs<GetDpiForMonitorFn>(shcore.Handle(), "GetDpiForMonitor");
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
