// The layered windows, timers and the application object of the Windows layer.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "pump.h"
#include "win32/layered_window.h"
#include "win32/owner_window.h"
#include "win32/win_platform.h"

namespace dialvane {
namespace {

using testing::PumpFor;
using testing::PumpUntil;
using testing::RecordingEvents;

// A null name gives the module of the running executable. The call raises no reference count, so
// nothing has to be released.
HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

TEST(LayeredWindow, PopupOwnedLayeredColourKeyedAndHidden) {
    // The owner is declared first so that it is destroyed last. Windows destroys owned windows
    // along with their owner, so the reverse order would take the layered window's handle away
    // while its object still lives.
    OwnerWindow owner(Instance(), L"Dialvane");
    LayeredWindow window(Instance(), owner.Handle());
    HWND h = window.Handle();

    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(GetWindow(h, GW_OWNER), owner.Handle());
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(h, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so even a plain border fails this
    // check.
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(exStyle & WS_EX_LAYERED);
    // An owned window gets no task bar button by itself; WS_EX_APPWINDOW would force one.
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);

    // The start values differ from the expected ones, so a value that the call leaves unwritten
    // cannot pass by chance.
    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(0, 0, 0));
    EXPECT_EQ(alpha, 255);
    EXPECT_EQ(flags, DWORD(LWA_COLORKEY | LWA_ALPHA));
    EXPECT_EQ(window.Alpha(), 255);

    // Key, alpha and flags are set together in Windows, so a change of alpha must state the colour
    // key again. Without LWA_COLORKEY in the flags the black margin would stop being see-through.
    window.SetAlpha(153);
    ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(0, 0, 0));
    EXPECT_EQ(alpha, 153);
    EXPECT_EQ(flags, DWORD(LWA_COLORKEY | LWA_ALPHA));
    EXPECT_EQ(window.Alpha(), 153);

    // Showing keeps the owner hidden and does not take the focus.
    HWND before = GetForegroundWindow();
    window.SetVisible(true);
    EXPECT_TRUE(window.Visible());
    EXPECT_FALSE(IsWindowVisible(owner.Handle()));
    EXPECT_EQ(GetForegroundWindow(), before);
    window.SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(h));
}

TEST(LayeredWindow, MovesResizesAndSwitchesTopmost) {
    OwnerWindow owner(Instance(), L"Dialvane");
    LayeredWindow window(Instance(), owner.Handle());
    HWND h = window.Handle();

    // A negative x is valid: it lies left of the primary monitor's origin.
    window.Move(-200, 300);
    window.Resize(205, 160);
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, -200);
    EXPECT_EQ(r.top, 300);
    // The right and bottom edges of the rectangle are exclusive, so the plain differences are the
    // sizes: -200 to 5 gives 205.
    EXPECT_EQ(r.right - r.left, 205);
    EXPECT_EQ(r.bottom - r.top, 160);
    EXPECT_EQ(window.Pos(), (Point{-200, 300}));

    // A resize keeps the position, a move keeps the size.
    window.Resize(150, 117);
    window.Move(40, 50);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 117);

    window.SetVisible(true);
    window.SetTopmost(true);
    EXPECT_TRUE(window.Topmost());
    // Checked beside the window's own answer, because this bit is what the system itself holds.
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    window.SetTopmost(false);
    EXPECT_FALSE(window.Topmost());
    EXPECT_EQ(GetWindow(h, GW_OWNER), owner.Handle()) << "the window lost its owner";
    window.SetTopmost(true);
    EXPECT_TRUE(window.Topmost());
    // A window created anew for the switch would have another handle, and every handle kept
    // elsewhere would be stale.
    EXPECT_EQ(window.Handle(), h) << "recreated";
}

// Paints the window's contents into a 32-bit memory bitmap and reads it back.
PixelBuffer Painted(const LayeredWindow& window, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row y starts at y * width. Rows of 32-bit
    // pixels need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The memory belongs to the bitmap and goes with it, which is why the pixels are copied out
    // before the clean-up.
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Start from white so that an unpainted margin shows.
    std::fill_n(static_cast<uint32_t*>(bits), std::size_t(width) * height, 0xFFFFFFFFu);
    RECT client{0, 0, width, height};
    window.PaintTo(dc, client);
    // GDI may batch its drawing. Without the flush, the direct read of the memory below could miss
    // the last calls.
    GdiFlush();
    PixelBuffer result(width, height);
    const auto* p = static_cast<const Pixel*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel q = p[std::size_t(y) * width + x];
            // The fourth byte carries no colour and may hold either the white fill or whatever GDI
            // wrote there. It is set to 0 so that comparisons depend on blue, green and red alone.
            result[y][x] = Pixel{q.B, q.G, q.R, 0};
        }
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is put
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return result;
}

TEST(LayeredWindow, PaintsPictureTopLeftOnBlackMargin) {
    OwnerWindow owner(Instance(), L"Dialvane");
    LayeredWindow window(Instance(), owner.Handle());
    // Every pixel gets its own colour, so a shifted or mirrored picture is noticed: x=3, y=2 gives
    // 31, 3, 200. The fourth byte, 7, comes back as 0 from Painted.
    PixelBuffer picture(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            picture[y][x] = Pixel{uint8_t(10 * x + 1), uint8_t(y + 1), 200, 7};
    }
    window.SetPicture(picture);

    // The area is larger than the 4 by 3 picture, leaving three columns at the right and two rows
    // below as margin.
    const PixelBuffer shown = Painted(window, 7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            const Pixel p = shown[y][x];
            if (x < 4 && y < 3) {
                EXPECT_EQ(p, (Pixel{uint8_t(10 * x + 1), uint8_t(y + 1), 200, 0}));
            } else {
                EXPECT_EQ(p, Pixel{});
            }
        }
    }
    // The right and bottom limits are exclusive: {3, 2} is the last pixel, while x=4 and y=3 are
    // the first ones outside.
    EXPECT_TRUE(window.PictureContains({3, 2}));
    EXPECT_FALSE(window.PictureContains({4, 2}));
    EXPECT_FALSE(window.PictureContains({3, 3}));
    EXPECT_FALSE(window.PictureContains({-1, 0}));

    // Hidden dial: everything black, that is see-through, and no target.
    window.SetPictureVisible(false);
    const PixelBuffer hidden = Painted(window, 7, 5);
    EXPECT_EQ(hidden, PixelBuffer(7, 5));
    EXPECT_FALSE(window.PictureContains({0, 0}));
    window.SetPictureVisible(true);
    // The picture must come back without another SetPicture, so hiding may not discard it.
    EXPECT_EQ(Painted(window, 7, 5), shown);
}

int Count(const std::vector<std::string>& seen, const std::string& event) {
    return int(std::count(seen.begin(), seen.end(), event));
}

TEST(WinPlatform, TimersTickIntoEventsUntilStopped) {
    WinPlatform platform(Instance());
    RecordingEvents events;
    platform.SetEvents(&events);
    Timers& timers = platform.Parts().timers;
    const std::string sampling = "timer " + std::to_string(int(TimerId::Sampling));
    const std::string refresh = "timer " + std::to_string(int(TimerId::Refresh));
    const std::string animation = "timer " + std::to_string(int(TimerId::Animation));

    for (TimerId t : {TimerId::Sampling, TimerId::Refresh, TimerId::Animation})
        timers.StartTimer(t, 10);
    // Two ticks of each show that the timers repeat; one tick could come from a timer that fires
    // only once.
    ASSERT_TRUE(PumpUntil([&] {
        return Count(events.seen, sampling) >= 2 && Count(events.seen, refresh) >= 2 &&
               Count(events.seen, animation) >= 2;
    }));

    timers.StopTimer(TimerId::Refresh);
    timers.StopTimer(TimerId::Animation);
    // Ticks already queued when a timer is stopped may still arrive. They are pumped out and
    // forgotten here, so that only later ticks count below.
    PumpFor(30);
    events.seen.clear();
    PumpFor(100);
    // The timer still running proves that messages were pumped, without which the two zeros would
    // mean nothing.
    EXPECT_GT(Count(events.seen, sampling), 0);
    EXPECT_EQ(Count(events.seen, refresh), 0) << "a stopped timer ticked";
    EXPECT_EQ(Count(events.seen, animation), 0) << "a stopped timer ticked";

    // A restart replaces the interval: a long one gives no tick soon.
    timers.StartTimer(TimerId::Sampling, 60000);
    PumpFor(30);
    events.seen.clear();
    PumpFor(100);
    EXPECT_TRUE(events.seen.empty());
    timers.StopTimer(TimerId::Sampling);

    // A timer's key is its id plus 1, since 0 is no usable timer id in Windows. The three timers
    // have keys 1 to 3, and 0 and 4 lie just outside.
    EXPECT_EQ(WinTimers::TimerOfKey(0), std::nullopt);
    EXPECT_EQ(WinTimers::TimerOfKey(4), std::nullopt);
}

TEST(WinPlatform, ProcessMessagesKeepsTheQuitForTheLoop) {
    WinPlatform platform(Instance());
    RecordingEvents events;
    platform.SetEvents(&events);
    const Platform parts = platform.Parts();
    // A tick waiting in the queue before the quit.
    PostMessageW(platform.MainHandle(), WM_TIMER, UINT_PTR(TimerId::Animation) + 1, 0);
    parts.application.Terminate();
    // The waiting tick has to run here although a quit is pending, and the quit must stay for the
    // outer loop, which would otherwise never end.
    parts.application.ProcessMessages();
    EXPECT_EQ(events.seen, std::vector<std::string>{"timer 2"}) << "the waiting tick did not run";

    MSG msg{};
    // Removing the quit also keeps it from reaching a later test that pumps messages on this
    // thread.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
}

TEST(WinPlatform, ExecutableNameAndFileDelimiter) {
    WinPlatform platform(Instance());
    const Platform parts = platform.Parts();
    // The name comes without its folder, and the check holds only while the test program keeps
    // this file name.
    EXPECT_EQ(parts.application.ExecutableFileName(), "win32_tests.exe");
    EXPECT_EQ(parts.files.PathDelimiter(), '\\');
}

TEST(WinPlatform, ClosingTheMainWindowPostsTheQuit) {
    WinPlatform platform(Instance());
    // The message is handled before the call returns. Default handling of WM_CLOSE would destroy
    // the window, so the next check shows that closing only asks for the quit.
    SendMessageW(platform.MainHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(platform.MainHandle()));
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Finds the message box that the program shows with this caption, reads its
// text, whether it shows an icon, and presses OK.
struct SeenBox {
    // Stays in place when no box turns up in time, so a failed comparison says why.
    std::wstring text = L"<no message box>";
    bool icon = false;
};

// EnumChildWindows calls this for each child, and `found` carries the address of the bool in
// ShowsIcon. It is only ever set to true, so later children cannot undo a find.
BOOL CALLBACK NoteIcon(HWND child, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    // The static control types are numbers, not single bits, hence the mask: SS_ICON is 3 and
    // SS_RIGHT is 2, so a bare test for SS_ICON bits would also match right-aligned text.
    if (_wcsicmp(name, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
        IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0) != 0) {
        *reinterpret_cast<bool*>(found) = true;
    }
    return TRUE;
}

// True when the box shows an icon: a visible icon control that holds one.
bool ShowsIcon(HWND box) {
    bool found = false;
    EnumChildWindows(box, &NoteIcon, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Has to run on a second thread, because the thread that shows the box is held in it until OK is
// pressed.
SeenBox CloseMessageBox(const wchar_t* caption, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32.
    while (::GetTickCount() - start < timeoutMs) {
        // #32770 is the system's window class for dialogs, message boxes included.
        if (HWND box = FindWindowW(L"#32770", caption)) {
            SeenBox seen;
            wchar_t text[512] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 512);
            seen.text = text;
            seen.icon = ShowsIcon(box);
            // Text and icon are read before this, since the box goes away once it handles the
            // command. Posting does not wait for that.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return seen;
        }
        Sleep(20);
    }
    return {};
}

TEST(WinPlatform, ErrorEscapingAnEventIsShownAndTheProgramGoesOn) {
    class Throwing : public RecordingEvents {
        void Add(const std::string& event) override {
            RecordingEvents::Add(event);
            // The event is recorded before the size is tested, so only the first one throws and
            // the second tick can be counted.
            if (seen.size() == 1) throw std::runtime_error("tick failed");
        }
    };
    WinPlatform platform(Instance());
    Throwing events;
    platform.SetEvents(&events);

    SeenBox shown;
    // Started before the timer, because the box blocks this thread as soon as the first tick
    // throws.
    std::thread closer([&] { shown = CloseMessageBox(L"win32_tests", 10000); });
    platform.Timers().StartTimer(TimerId::Sampling, 10);
    const bool ticked = PumpUntil([&] { return events.seen.size() >= 2; }, 10000);
    platform.Timers().StopTimer(TimerId::Sampling);
    // Joined before the assertions: ASSERT_TRUE returns on failure, and destroying a thread that
    // is still joinable ends the program. The join also makes `shown` ready to read.
    closer.join();

    ASSERT_TRUE(ticked) << "the timer stopped after the error";
    EXPECT_EQ(shown.text, L"tick failed");
}

TEST(WinDialogs, TheWarningCarriesTheExclamationIconTheSimpleDialogNone) {
    EXPECT_EQ(MessageBoxFlags(MessageIcon::None), UINT(MB_OK));
    // MB_OK is 0, so the warning's flags are those of its icon alone.
    EXPECT_EQ(MessageBoxFlags(MessageIcon::Warning), UINT(0x30));

    WinPlatform platform(Instance());
    Dialogs& dialogs = platform.Parts().dialogs;
    struct Case {
        MessageIcon icon;
        bool shown;
    };
    for (const Case c : {Case{MessageIcon::None, false}, Case{MessageIcon::Warning, true}}) {
        SeenBox seen;
        std::thread closer([&] { seen = CloseMessageBox(L"Dialvane v2.0.0.0", 10000); });
        // Returns only after the helper thread has pressed OK, so one box is gone before the next
        // with the same caption opens.
        dialogs.ShowMessage("Dialvane v2.0.0.0", "line one\r\n\r\nline two", c.icon);
        closer.join();
        EXPECT_EQ(seen.text, L"line one\r\n\r\nline two");
        EXPECT_EQ(seen.icon, c.shown) << int(c.icon);
    }
}

TEST(WinScreen, WorkAreaOfTheMonitorHoldingTheWindowAndThePointer) {
    WinScreen screen;
    RECT work{};
    // This call reports the primary monitor's work area, which serves as the expected value for
    // all three queries.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const Rect expected{work.left, work.top, work.right, work.bottom};
    // The numbers are edges, not sizes: a window of 150 by 117 at 100, 100.
    EXPECT_EQ(screen.WorkAreaOf({100, 100, 250, 217}), expected);
    // Far off every screen: the nearest monitor's.
    EXPECT_EQ(screen.WorkAreaOf({-90000, 90000, -89850, 90117}), expected);
    // The primary monitor's, from its monitor information; as wide as the
    // full-screen width where no task bar stands at a side.
    EXPECT_EQ(screen.PrimaryWorkArea(), expected);
    EXPECT_EQ(screen.PrimaryWorkArea().Width(), GetSystemMetrics(SM_CXFULLSCREEN));
    EXPECT_GT(screen.PrimaryWorkArea().Width(), 0);

    // Moves the real pointer. If that fails, the position read next would prove nothing, so the
    // test stops here.
    ASSERT_TRUE(SetCursorPos(321, 234));
    EXPECT_EQ(screen.CursorPos(), (Point{321, 234}));
}

}  // namespace
}  // namespace dialvane
