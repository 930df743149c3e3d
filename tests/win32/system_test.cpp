// The Windows system figures and the process list window, against the live system.

#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "win32/process_list_window.h"
#include "win32/win_system_info.h"

namespace dialvane {
namespace {

// Widening the high half before the shift matters, because shifting a 32-bit DWORD by 32 is
// undefined. High 1 and low 5 give 4294967301.
uint64_t FileTimeValue(const FILETIME& time) {
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Both values count 100-nanosecond units. Create is a point in time that stays fixed for the life
// of the process, while Busy is a running total that only grows, so two readings can bracket a
// snapshot.
struct OwnTimes {
    uint64_t Create = 0;
    uint64_t Busy = 0;  // user + kernel
};

OwnTimes CurrentProcessTimes() {
    // GetProcessTimes needs all four addresses. The exit time has no meaning while the process
    // still runs, so it is read and dropped.
    FILETIME create{}, exit{}, kernel{}, user{};
    ::GetProcessTimes(::GetCurrentProcess(), &create, &exit, &kernel, &user);
    return {FileTimeValue(create), FileTimeValue(kernel) + FileTimeValue(user)};
}

// Spins until the system has charged this process some processor time.
void BurnProcessorTime() {
    // The loop waits for more than 200000 units, which is 20 ms, beyond this starting point, and
    // rereads the times after each million additions.
    const uint64_t start = CurrentProcessTimes().Busy;
    // The 5000 ms limit ends the loop even if no time is ever charged. Unsigned subtraction keeps
    // the elapsed time right when the tick count wraps: from 0xFFFFFF00 to 0x100 gives 512.
    const DWORD began = ::GetTickCount();
    // Being volatile, the additions must really be carried out; otherwise the compiler could drop
    // the loop and no time would be used.
    volatile uint64_t sink = 0;
    while (CurrentProcessTimes().Busy <= start + 200000 && ::GetTickCount() - began < 5000)
        for (int i = 0; i < 1000000; ++i) sink = sink + i;
}

std::string OwnExecutableName() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    // When no separator is found, npos + 1 wraps to 0 and the whole string is kept. For C:\t\a.exe
    // the last separator is at index 4, so the name starts at 5.
    name = name.substr(name.find_last_of(L"\\/") + 1);
    std::string narrow;
    for (wchar_t c : name) narrow += char(c);  // the test executable's name is ASCII
    return narrow;
}

// The strings come in by value because both are lowered in place. Taking each byte as unsigned
// char keeps tolower defined for bytes above 127, which would be negative as a signed char.
bool SameTextIgnoringCase(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    };
    lower(a);
    lower(b);
    return a == b;
}

TEST(WinSystemInfoTest, SnapshotHoldsThisProcessWithItsNameAndTimes) {
    WinSystemInfo info;
    ASSERT_TRUE(info.HasNtQuerySystemInformation());
    // A process that has just started may have no time charged yet, and the check below that its
    // busy time is above zero would then fail.
    BurnProcessorTime();

    // The made-up entry shows that GetProcesses replaces what the vector held instead of appending
    // to it.
    ProcessSnapshot processes{{"stale", 99, {}, {}, {}}};
    const OwnTimes before = CurrentProcessTimes();
    const uint32_t count = info.GetProcesses(processes);
    const OwnTimes after = CurrentProcessTimes();

    ASSERT_GT(count, 0u);
    EXPECT_EQ(count, processes.size());
    EXPECT_TRUE(std::none_of(processes.begin(), processes.end(),
                             [](const SnapshotProcess& p) { return p.Process == "stale"; }));
    // This passes when no entry has PID 0; it only fixes the name such an entry must carry.
    for (const SnapshotProcess& p : processes) {
        if (p.PID == 0) {
            EXPECT_EQ(p.Process, IdleProcessName);
        }
    }

    const auto own = std::find_if(processes.begin(), processes.end(), [](const SnapshotProcess& p) {
        return p.PID == ::GetCurrentProcessId();
    });
    // This has to stop the test, since the lines below dereference the iterator.
    ASSERT_NE(own, processes.end());
    EXPECT_TRUE(SameTextIgnoringCase(own->Process, OwnExecutableName())) << own->Process;
    EXPECT_NE(own->CreateTime.Value(), 0u);
    // Creation time never changes, so it must match exactly, whereas busy time can only be held
    // between two readings.
    EXPECT_EQ(own->CreateTime.Value(), before.Create);
    const uint64_t busy = own->UserTime.Value() + own->KernelTime.Value();
    EXPECT_GT(busy, 0u);
    // The snapshot was taken between the two readings of the process's own times.
    EXPECT_GE(busy, before.Busy);
    EXPECT_LE(busy, after.Busy);
}

// Even where the system lists no idle process (wine), the first entry is the
// idle one, with the system's own idle and total time on one clock.
TEST(WinSystemInfoTest, IdleEntryComesFirstWithTheSystemsOwnTimes) {
    WinSystemInfo info;
    ProcessSnapshot first, second;
    FILETIME idle{}, kernel{}, user{};
    ASSERT_TRUE(::GetSystemTimes(&idle, &kernel, &user));
    // The kernel time from GetSystemTimes already includes idle time, so kernel plus user is the
    // total and idle is not added again. Taken ahead of the first snapshot, it is a lower bound
    // for that snapshot's SystemTime.
    const uint64_t before = FileTime{kernel.dwLowDateTime, kernel.dwHighDateTime}.Value() +
                            FileTime{user.dwLowDateTime, user.dwHighDateTime}.Value();
    // More than one entry means the idle one plus at least one other process, and makes front()
    // and [0] valid below.
    ASSERT_GT(info.GetProcesses(first), 1u);
    ::Sleep(300);
    ASSERT_GT(info.GetProcesses(second), 1u);

    for (const ProcessSnapshot* ps : {&first, &second}) {
        const SnapshotProcess& e = ps->front();
        EXPECT_EQ(e.PID, 0u);
        EXPECT_EQ(e.Process, IdleProcessName);
        EXPECT_TRUE(e.CarriesIdleTime);
        EXPECT_EQ(e.UserTime.Value(), 0u);
        // The idle entry carries its idle time as kernel time, which is a part of the total and so
        // can't exceed it.
        EXPECT_LE(e.KernelTime.Value(), e.SystemTime);
        // Exactly one entry may have PID 0, so an idle process listed by the system must not
        // appear beside a second, added one.
        EXPECT_EQ(std::count_if(ps->begin(), ps->end(),
                                [](const SnapshotProcess& p) { return p.PID == 0; }),
                  1);
    }
    EXPECT_GE(first[0].SystemTime, before);
    EXPECT_GE(second[0].SystemTime, first[0].SystemTime);
    // The differences compared below stand for growth only if neither counter ran backwards.
    EXPECT_GE(second[0].KernelTime.Value(), first[0].KernelTime.Value());
    // Over the pause idle grows by no more than the total does.
    EXPECT_LE(second[0].KernelTime.Value() - first[0].KernelTime.Value(),
              second[0].SystemTime - first[0].SystemTime);
}

TEST(WinSystemInfoTest, ProcessorCountMatchesTheSystem) {
    WinSystemInfo info;
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const uint32_t count = info.GetNumberProcessors();
    EXPECT_GE(count, 1u);
    // The count is capped at 255: 8 processors give 8, while 300 would give 255.
    EXPECT_EQ(count, std::min<DWORD>(system.dwNumberOfProcessors, 255));
}

TEST(WinSystemInfoTest, MemoryFiguresArePlausible) {
    WinSystemInfo info;
    const int64_t load = info.GetMemoryLoad();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);

    const MEMORYSTATUSEX extended = GetGlobalMemoryRecord();
    // The size of a MEMORYSTATUSEX is the same in 32-bit and 64-bit builds: two DWORDs and seven
    // 64-bit fields, 8 + 56 = 64.
    EXPECT_EQ(extended.dwLength, 64u);
    EXPECT_GT(extended.ullTotalPhys, 0u);
    EXPECT_LE(extended.ullAvailPhys, extended.ullTotalPhys);

    // The widened basic record describes the same machine.
    const MEMORYSTATUSEX basic = BasicMemoryRecord();
    EXPECT_EQ(basic.dwLength, 64u);
    EXPECT_LE(basic.dwMemoryLoad, 100u);
    EXPECT_LE(basic.ullAvailPhys, basic.ullTotalPhys);
    EXPECT_LE(basic.ullAvailVirtual, basic.ullTotalVirtual);
    // The basic record's sizes are SIZE_T. With 8 bytes they hold the full figures and must be
    // equal; with 4 bytes they can't express large memory, so only an upper bound holds.
    if constexpr (sizeof(SIZE_T) == 8) {
        EXPECT_EQ(basic.ullTotalPhys, extended.ullTotalPhys);
        EXPECT_EQ(basic.ullTotalVirtual, extended.ullTotalVirtual);
    } else {
        EXPECT_LE(basic.ullTotalPhys, extended.ullTotalPhys);
    }
}

TEST(WinSystemInfoTest, DecimalSeparatorIsOneNonDigitMark) {
    WinSystemInfo info;
    const std::string separator = info.DecimalSeparator();
    ASSERT_FALSE(separator.empty());
    EXPECT_EQ(separator.find_first_of("0123456789"), std::string::npos) << separator;
}

TEST(WinSystemInfoTest, NamesPassThroughTheAnsiCodePage) {
    // ASCII and the empty string survive any ANSI code page, so these two checks run before the
    // skip below.
    EXPECT_EQ(AnsiRoundTripToUtf8(u"svchost.exe"), "svchost.exe");
    EXPECT_EQ(AnsiRoundTripToUtf8(u""), "");
    if (::GetACP() != 1252) GTEST_SKIP() << "code page " << ::GetACP();
    // Code page 1252 has this letter as the single byte E9, and it comes back as the two UTF-8
    // bytes C3 A9.
    EXPECT_EQ(AnsiRoundTripToUtf8(u"caf\u00e9.exe"), "caf\xc3\xa9.exe");
    // Neither character exists in code page 1252, so each turns into one question mark and the
    // ASCII ending is kept.
    EXPECT_EQ(AnsiRoundTripToUtf8(u"\u4e2d\u6587.exe"), "??.exe");
}

// The debug privilege's state in this process's token: held, and enabled.
struct DebugPrivilege {
    bool held = false, enabled = false;
    friend bool operator==(const DebugPrivilege&, const DebugPrivilege&) = default;
};

// Returns both flags false when the token can't be opened or its privileges can't be read, the
// same result as for a token without the privilege.
DebugPrivilege ReadDebugPrivilege() {
    DebugPrivilege state;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return state;
    LUID luid{};
    ::LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &luid);
    // The privilege list varies in length, so the first call passes no buffer and serves only to
    // learn the size for the second.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size && ::GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
            // A LUID is two halves and both must match. Its value is looked up by name above
            // because it isn't a fixed constant.
            if (p.Luid.LowPart != luid.LowPart || p.Luid.HighPart != luid.HighPart) continue;
            state.held = true;
            // A privilege can be held without being enabled, so a change in either flag shows up
            // in the comparison.
            state.enabled = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        }
    }
    ::CloseHandle(token);
    return state;
}

// The snapshot needs no privilege, and security tools weigh a request for
// this one: the process list leaves the token as it found it.
TEST(ProcessListWindowPrivilegeTest, CreatingTheListAsksForNoPrivilege) {
    const DebugPrivilege before = ReadDebugPrivilege();
    {
        WinProcessListView view(::GetModuleHandleW(nullptr), nullptr);
        view.CreateProcessListWindow();
        ASSERT_NE(view.Window(), nullptr);
    }
    // Read after the view has gone out of scope, so this covers its destruction as well as its
    // creation.
    EXPECT_EQ(ReadDebugPrivilege(), before)
        << "held " << before.held << ", enabled " << before.enabled;
}

class ProcessListWindowTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so the tests can use both handles
    // without checking them.
    void SetUp() override {
        view.CreateProcessListWindow();
        ASSERT_NE(view.Window(), nullptr);
        ASSERT_NE(view.ListView(), nullptr);
    }

    void ExpectRows(const std::vector<ProcessRow>& rows) {
        // Stops the helper before it reads a row that isn't there. It returns only from this
        // helper; the calling test goes on, marked as failed.
        ASSERT_EQ(view.RowCount(), int(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(view.CellText(i, 0), rows[i].Caption);
            EXPECT_EQ(view.CellText(i, 1), rows[i].PID);
            EXPECT_EQ(view.CellText(i, 2), rows[i].CPU);
            EXPECT_EQ(view.RowColor(i), rows[i].Color);
        }
    }

    WinProcessListView view{::GetModuleHandleW(nullptr)};
};

std::wstring WindowText(HWND window) {
    wchar_t text[256] = {};
    const int length = ::GetWindowTextW(window, text, 256);
    return std::wstring(text, length);
}

TEST_F(ProcessListWindowTest, IsHiddenCentredAndShapedLikeTheForm) {
    HWND window = view.Window();
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(WindowText(window), L"Process CPU usage");

    RECT client{};
    ::GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 369);
    EXPECT_EQ(client.bottom, 463);

    const LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    // Either trait keeps a window off the task bar: the tool window style, or having an owner.
    EXPECT_TRUE((exStyle & WS_EX_TOOLWINDOW) || ::GetWindow(window, GW_OWNER))
        << "would show in the task bar";
    // A class background given as a system colour is the colour's index plus one, so that index 0
    // isn't taken for no brush.
    EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

    RECT outer{};
    ::GetWindowRect(window, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Each half is rounded down separately. A 1920-pixel screen and a 385-pixel window give 960 -
    // 192 = 768, whereas (1920 - 385) / 2 would give 767.
    EXPECT_EQ(outer.left, ::GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2);
    EXPECT_EQ(outer.top, ::GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2);

    // The list view fills the client area with a 3-pixel margin.
    RECT list{};
    ::GetWindowRect(view.ListView(), &list);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&list), 2);
    // The corners are now in the window's client coordinates. Right and bottom lie at 366 and 460,
    // which leaves a list of 363 by 457 pixels.
    EXPECT_EQ(list.left, 3);
    EXPECT_EQ(list.top, 3);
    EXPECT_EQ(list.right, 369 - 3);
    EXPECT_EQ(list.bottom, 463 - 3);
}

TEST_F(ProcessListWindowTest, ListViewIsAReadOnlyReportWithThreeColumns) {
    HWND list = view.ListView();
    const LONG_PTR style = ::GetWindowLongPtrW(list, GWL_STYLE);
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_FALSE(style & LVS_EDITLABELS);
    // The list view keeps these styles apart from the window's own extended style, so they are
    // read with a message, not GetWindowLongPtrW.
    const LRESULT extended = ::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);

    struct {
        const wchar_t* Caption;
        int Width;
        int Format;
    } const expected[] = {
        {L"Process", 148, LVCFMT_LEFT}, {L"PID", 59, LVCFMT_RIGHT}, {L"CPU", 59, LVCFMT_RIGHT}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        wchar_t caption[32] = {};
        LVCOLUMNW column{};
        // Only the fields named in the mask are filled in, and the text goes to the buffer given
        // by pszText and cchTextMax.
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = caption;
        column.cchTextMax = 32;
        ASSERT_TRUE(::SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column)));
        EXPECT_STREQ(caption, expected[i].Caption);
        EXPECT_EQ(column.cx, expected[i].Width);
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, expected[i].Format);
    }
    // Index 3 would be a fourth column; a width of 0 shows there is none.
    EXPECT_FALSE(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 3, 0));

    LOGFONTW font{};
    ASSERT_TRUE(::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)),
                             sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, L"Microsoft Sans Serif");
    // 8 points at the window's own dpi.
    EXPECT_EQ(font.lfHeight, -::MulDiv(8, int(::GetDpiForWindow(view.Window())), 72));
}

TEST_F(ProcessListWindowTest, RowsFollowEachUpdate) {
    const std::vector<ProcessRow> first = {
        {IdleProcessName, "0", "97.25", RunningProcessColor},
        {"explorer.exe", "1204", "", NewProcessColor},
        {"gone.exe", "88", "1.50", EndedProcessColor},
        {"\u00dcbersicht.exe", "4321", "0.75", RunningProcessColor},
    };
    view.SetProcessRows(first);
    ExpectRows(first);
    // ExpectRows compares with the same constant that was put in, so the visible text is pinned
    // here as a literal.
    EXPECT_EQ(view.CellText(0, 0), "System Idle Process");
    EXPECT_EQ(view.CellText(0, 1), "0");

    // The ended process left, the new one turned white; the surplus rows go.
    const std::vector<ProcessRow> second = {
        {IdleProcessName, "0", "", RunningProcessColor},
        {"explorer.exe", "1204", "2.00", RunningProcessColor},
    };
    view.SetProcessRows(second);
    ExpectRows(second);

    // Growing from two rows to three reuses index 2, which held gone.exe at first; none of its
    // text or colour may come back.
    const std::vector<ProcessRow> third = {
        {IdleProcessName, "0", "100.00", RunningProcessColor},
        {"explorer.exe", "1204", "", RunningProcessColor},
        {"new.exe", "77", "", NewProcessColor},
    };
    view.SetProcessRows(third);
    ExpectRows(third);

    view.SetProcessRows({});
    EXPECT_EQ(view.RowCount(), 0);
}

TEST_F(ProcessListWindowTest, RowsAreBackedByTheRowColour) {
    view.SetProcessRows(
        {{IdleProcessName, "0", "", RunningProcessColor}, {"a.exe", "4", "", NewProcessColor}});
    HWND list = view.ListView();

    // A list view sends its custom draw notices to its parent, so the test fills one in by hand
    // and sends it to the window.
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = list;
    draw.nmcd.hdr.idFrom = ::GetDlgCtrlID(list);
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    const auto send = [&] {
        return ::SendMessageW(view.Window(), WM_NOTIFY, draw.nmcd.hdr.idFrom,
                              reinterpret_cast<LPARAM>(&draw));
    };
    // Without this flag in the answer, the control would not ask about single items and the row
    // colours would never be applied.
    EXPECT_EQ(send() & CDRF_NOTIFYITEMDRAW, CDRF_NOTIFYITEMDRAW);

    LVITEMW item{};
    // In real drawing the item's own lParam arrives in lItemlParam, so it is fetched from row 1
    // rather than made up.
    item.mask = LVIF_PARAM;
    item.iItem = 1;
    ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = 1;
    draw.nmcd.lItemlParam = item.lParam;
    // Starting from the default colour means that the value found afterwards was set by the
    // handler.
    draw.clrTextBk = CLR_DEFAULT;
    send();
    EXPECT_EQ(draw.clrTextBk, COLORREF(NewProcessColor));
}

TEST_F(ProcessListWindowTest, PaintsEachRowOnItsColour) {
    const std::vector<ProcessRow> rows = {
        {IdleProcessName, "0", "", RunningProcessColor},
        {"new.exe", "4", "", NewProcessColor},
        {"gone.exe", "8", "", EndedProcessColor},
    };
    view.SetProcessRows(rows);
    HWND list = view.ListView();
    RECT client{};
    ::GetClientRect(list, &client);

    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a 1 by 1 monochrome
    // bitmap, and a bitmap compatible with that would have no colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    // The former bitmap is kept to be selected back at the end, since a bitmap can't be deleted
    // while a context holds it.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);

    for (int i = 0; i < int(rows.size()); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        RECT bounds{};
        // LVM_GETITEMRECT reads left on entry as the part of the item wanted, then overwrites the
        // whole rectangle.
        bounds.left = LVIR_BOUNDS;
        ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&bounds)));
        // Inside the empty "CPU" cell: nothing but the row's background.
        const int x = 148 + 59 + 59 / 2;
        // x comes to 148 + 59 + 29 = 236, the middle of the third column, and y is the middle of
        // the row.
        const int y = (bounds.top + bounds.bottom) / 2;
        EXPECT_EQ(::GetPixel(dc, x, y), COLORREF(rows[i].Color));
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST_F(ProcessListWindowTest, ClosingHidesTheWindowAndKeepsTheRows) {
    view.SetProcessRows({{IdleProcessName, "0", "50.00", RunningProcessColor}});
    ::SendMessageW(view.Window(), WM_CLOSE, 0, 0);
    // Default handling of WM_CLOSE destroys the window, so its survival shows that the view
    // handles the message itself.
    ASSERT_TRUE(::IsWindow(view.Window()));
    EXPECT_FALSE(::IsWindowVisible(view.Window()));
    EXPECT_EQ(view.CellText(0, 2), "50.00");
}

TEST(ProcessListWindowOwnerTest, AnOwnedWindowIsNoToolWindow) {
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    {
        // The inner scope ends the view before the owner is destroyed, because Windows destroys
        // owned windows along with their owner.
        WinProcessListView view(::GetModuleHandleW(nullptr), owner);
        view.CreateProcessListWindow();
        ASSERT_NE(view.Window(), nullptr);
        EXPECT_EQ(::GetWindow(view.Window(), GW_OWNER), owner);
        // Having an owner already keeps the window off the task bar, so the tool window style
        // isn't needed here.
        EXPECT_FALSE(::GetWindowLongPtrW(view.Window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    }
    ::DestroyWindow(owner);
}

}  // namespace
}  // namespace dialvane
