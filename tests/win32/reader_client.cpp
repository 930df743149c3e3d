// A screen reader's view of a running gauge, from a process of its own, for
// the reader test: it finds the gauge's main window, reads both dials through
// MSAA the way NVDA or Narrator does, then listens to the gauge's
// value-change events for a while, out of context, as readers do.
//   reader_client.exe <gauge process id> <seconds to listen>
// prints what it found and heard, a line "FAULT ..." for everything that is
// not as a reader must find it, and exits with 0 when there was no fault.
//   reader_client.exe busy <seconds>
// keeps one processor busy and idle in turns, so that the load moves.

#include <oleacc.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <cwchar>
#include <string>

#include "value_change_hook.h"
#include "win32/com_ref.h"

namespace {

using dialvane::Bstr;
using dialvane::ChildId;
using dialvane::ComApartment;
using dialvane::ComRef;
using dialvane::Variant;
using dialvane::testing::ValueChangeHook;

int faults = 0;

void Fault(const char* what, const std::wstring& detail = L"") {
    ++faults;
    std::printf("FAULT %s %ls\n", what, detail.c_str());
}

std::wstring Name(IAccessible* object, LONG child) {
    Bstr name;
    const HRESULT result = object->get_accName(ChildId(child), name.Out());
    return result == S_OK && name.Get() ? name.Get() : L"(no name)";
}

std::wstring Value(IAccessible* object, LONG child) {
    Bstr value;
    const HRESULT result = object->get_accValue(ChildId(child), value.Out());
    return result == S_OK && value.Get() ? value.Get() : L"(no value)";
}

LONG Role(IAccessible* object, LONG child) {
    Variant role;
    const HRESULT result = object->get_accRole(ChildId(child), role.Out());
    return result == S_OK && role.Get().vt == VT_I4 ? role.Get().lVal : -1;
}

LONG State(IAccessible* object, LONG child) {
    Variant state;
    const HRESULT result = object->get_accState(ChildId(child), state.Out());
    return result == S_OK && state.Get().vt == VT_I4 ? state.Get().lVal : -1;
}

// True for "N %" with N a whole number from 0 to 100.
bool PercentText(const std::wstring& text) {
    int figure = -1;
    wchar_t rest[8] = {};
    if (std::swscanf(text.c_str(), L"%d%7ls", &figure, rest) != 2) return false;
    return figure >= 0 && figure <= 100 && text == std::to_wstring(figure) + L" %";
}

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindGauge(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (process == search->process && IsWindowVisible(window) &&
        std::wstring(className) == L"DialvaneLayeredWindow" && GetWindowTextLengthW(window) > 0) {
        wchar_t caption[16] = {};
        GetWindowTextW(window, caption, 16);
        // The shadow windows are of the same class, named SF0 to SF6.
        if (std::wstring(caption) == L"Form1") {
            search->found = window;
            return FALSE;
        }
    }
    return TRUE;
}

// The dials of the small format at scale 1 in the main window: left, top,
// right and bottom, the last two just outside.
constexpr std::array<RECT, 2> kSmallDials = {RECT{12, 13, 93, 94}, RECT{72, 0, 137, 65}};
constexpr std::array<const wchar_t*, 2> kNames = {L"Processor load", L"Memory load"};

void ReadDials(IAccessible* object, HWND gauge) {
    if (Name(object, CHILDID_SELF) != L"Dialvane") Fault("client name", Name(object, CHILDID_SELF));
    if (Role(object, CHILDID_SELF) != ROLE_SYSTEM_CLIENT) Fault("client role");
    LONG count = 0;
    if (object->get_accChildCount(&count) != S_OK || count != 2)
        Fault("child count", std::to_wstring(count));
    RECT window{};
    GetWindowRect(gauge, &window);
    std::printf("window %ld %ld %ld %ld\n", window.left, window.top, window.right, window.bottom);
    for (LONG child = 1; child <= 2; ++child) {
        const std::wstring name = Name(object, child);
        const std::wstring value = Value(object, child);
        LONG left = 0, top = 0, width = 0, height = 0;
        const HRESULT located = object->accLocation(&left, &top, &width, &height, ChildId(child));
        std::printf(
            "child %ld name \"%ls\" role %ld state %#lx value \"%ls\" location %ld %ld %ld %ld\n",
            child, name.c_str(), Role(object, child), State(object, child), value.c_str(), left,
            top, left + width, top + height);
        const RECT& area = kSmallDials[child - 1];
        if (name != kNames[child - 1]) Fault("name", name);
        if (Role(object, child) != ROLE_SYSTEM_PROGRESSBAR) Fault("role", name);
        if (State(object, child) != STATE_SYSTEM_READONLY) Fault("state", name);
        if (!PercentText(value)) Fault("value", value);
        if (located != S_OK || left != window.left + area.left || top != window.top + area.top ||
            left + width != window.left + area.right || top + height != window.top + area.bottom)
            Fault("location", name);
        ComRef<IDispatch> element;
        if (object->get_accChild(ChildId(child), element.Out()) != S_FALSE || element)
            Fault("simple element", name);
    }
}

// What the event hook heard, per dial.
struct Heard {
    HWND gauge = nullptr;
    std::array<int, 2> events{};
    int values = 0;  // events whose dial was read back as "N %"
};
Heard heard;

void CALLBACK OnValueChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                            DWORD) {
    if (event != EVENT_OBJECT_VALUECHANGE || window != heard.gauge || object != OBJID_CLIENT)
        return;
    if (child < 1 || child > 2) {
        Fault("event for child", std::to_wstring(child));
        return;
    }
    ++heard.events[child - 1];
    // What a reader does next: read the dial that changed.
    ComRef<IAccessible> source;
    Variant which;
    if (AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), source.Out(), which.Out()) !=
        S_OK) {
        Fault("object from event");
        return;
    }
    const LONG id = which.Get().vt == VT_I4 ? which.Get().lVal : -1;
    const std::wstring value = Value(source.Get(), id);
    std::printf("event %lu child %ld \"%ls\" value \"%ls\"\n", GetTickCount(), child,
                Name(source.Get(), id).c_str(), value.c_str());
    if (PercentText(value)) ++heard.values;
}

void Listen(DWORD process, HWND gauge, DWORD seconds) {
    heard.gauge = gauge;
    ValueChangeHook hook(process, OnValueChange);
    if (!hook.Set()) {
        Fault("no event hook");
        return;
    }
    const DWORD start = GetTickCount();
    const DWORD span = seconds * 1000;
    for (DWORD now = start; now - start < span; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, span - (now - start), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    std::printf("heard %d %d in %lu s\n", heard.events[0], heard.events[1], seconds);
    if (heard.events[0] + heard.events[1] == 0) Fault("no value change heard");
    // At most one a second per dial; the first may come at once.
    for (int dial = 0; dial < 2; ++dial) {
        if (DWORD(heard.events[dial]) > seconds + 1) Fault("too many events", kNames[dial]);
    }
    if (heard.values != heard.events[0] + heard.events[1]) Fault("event's dial not readable");
}

// Busy for a while, idle for a while, until the time is up.
int KeepBusy(DWORD seconds) {
    const DWORD start = GetTickCount();
    volatile unsigned sink = 0;
    while (GetTickCount() - start < seconds * 1000) {
        const DWORD turn = GetTickCount();
        while (GetTickCount() - turn < 700)
            for (int i = 0; i < 100000; ++i) sink = sink + i;
        Sleep(700);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::printf("usage: reader_client <gauge process id> <seconds> | busy <seconds>\n");
        return 2;
    }
    const DWORD seconds = DWORD(std::wcstoul(argv[2], nullptr, 10));
    if (std::wstring(argv[1]) == L"busy") return KeepBusy(seconds);
    const DWORD process = DWORD(std::wcstoul(argv[1], nullptr, 10));

    // Screen coordinates in physical pixels, as the gauge gives them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    ComApartment apartment;
    if (!apartment.Entered()) {
        Fault("no COM");
        return 1;
    }
    Search search{process, nullptr};
    EnumWindows(FindGauge, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        Fault("no gauge window");
        return 1;
    }
    ComRef<IAccessible> object;
    const HRESULT got = AccessibleObjectFromWindow(search.found, DWORD(OBJID_CLIENT),
                                                   __uuidof(IAccessible), object.OutVoid());
    if (got != S_OK || !object) {
        Fault("no object for the client area", std::to_wstring(got));
        return 1;
    }
    ReadDials(object.Get(), search.found);
    Listen(process, search.found, seconds);
    std::printf("%d faults\n", faults);
    return faults == 0 ? 0 : 1;
}
