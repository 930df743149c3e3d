#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "win32/layered_window.h"
#include "win32/owner_window.h"
#include "win32/win_platform.h"

namespace dialvane::win32 {
namespace {

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// Runs the thread's messages for a while, or until `done` says so.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 3000) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(2);
    }
    return true;
}

TEST(LayeredWindow, PopupOwnedLayeredColourKeyedAndHidden) {
    OwnerWindow owner(Instance(), L"Dialvane");
    LayeredWindow window(Instance(), owner.Handle());
    HWND h = window.Handle();

    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(GetWindow(h, GW_OWNER), owner.Handle());
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(h, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(exStyle & WS_EX_LAYERED);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);

    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(0, 0, 0));
    EXPECT_EQ(alpha, 255);
    EXPECT_EQ(flags, DWORD(LWA_COLORKEY | LWA_ALPHA));

    window.SetAlpha(153);
    ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(0, 0, 0));
    EXPECT_EQ(alpha, 153);
    EXPECT_EQ(flags, DWORD(LWA_COLORKEY | LWA_ALPHA));

    // Showing keeps the owner hidden and does not take the focus.
    HWND before = GetForegroundWindow();
    window.Show();
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_FALSE(IsWindowVisible(owner.Handle()));
    EXPECT_EQ(GetForegroundWindow(), before);
}

TEST(LayeredWindow, MovesResizesAndSwitchesTopmost) {
    OwnerWindow owner(Instance(), L"Dialvane");
    LayeredWindow window(Instance(), owner.Handle());
    HWND h = window.Handle();

    window.Move(-200, 300);
    window.Resize(205, 160);
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, -200);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right - r.left, 205);
    EXPECT_EQ(r.bottom - r.top, 160);
    EXPECT_EQ(window.Pos(), (TPoint{-200, 300}));

    // A resize keeps the position, a move keeps the size.
    window.Resize(150, 117);
    window.Move(40, 50);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 117);

    window.Show();
    window.SetTopmost(true);
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    window.SetTopmost(false);
    EXPECT_FALSE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(h, GW_OWNER), owner.Handle()) << "the window lost its owner";
    window.SetTopmost(true);
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// Paints the window's contents into a 32-bit memory bitmap and reads it back.
TPixmap Painted(const LayeredWindow& window, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Start from white so that an unpainted margin shows.
    std::fill_n(static_cast<uint32_t*>(bits), std::size_t(width) * height, 0xFFFFFFFFu);
    RECT client{0, 0, width, height};
    window.PaintTo(dc, client);
    GdiFlush();
    TPixmap result(width, height);
    const auto* p = static_cast<const TRGB32*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TRGB32 q = p[std::size_t(y) * width + x];
            result[y][x] = TRGB32{q.B, q.G, q.R, 0};
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return result;
}

TEST(LayeredWindow, PaintsPictureTopLeftOnBlackMargin) {
    OwnerWindow owner(Instance(), L"Dialvane");
    LayeredWindow window(Instance(), owner.Handle());
    TPixmap picture(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            picture[y][x] = TRGB32{uint8_t(10 * x + 1), uint8_t(y + 1), 200, 7};
    }
    window.SetPicture(picture);

    const TPixmap shown = Painted(window, 7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const TRGB32 p = shown[y][x];
            if (x < 4 && y < 3) {
                EXPECT_EQ(p, (TRGB32{uint8_t(10 * x + 1), uint8_t(y + 1), 200, 0}));
            } else {
                EXPECT_EQ(p, TRGB32{});
            }
        }
    }

    // Hidden dial: everything black, that is see-through.
    window.SetPictureVisible(false);
    const TPixmap hidden = Painted(window, 7, 5);
    EXPECT_EQ(hidden, TPixmap(7, 5));
    window.SetPictureVisible(true);
    EXPECT_EQ(Painted(window, 7, 5), shown);
}

class RecordingEvents : public Events {
  public:
    void OnTimer(TimerId timer) override {
        ticks.push_back(timer);
        if (throwOnTick) {
            throwOnTick = false;  // one box is enough
            throw std::runtime_error("tick failed");
        }
    }
    std::vector<TimerId> ticks;
    bool throwOnTick = false;
};

int Count(const std::vector<TimerId>& ticks, TimerId timer) {
    return int(std::count(ticks.begin(), ticks.end(), timer));
}

TEST(WinPlatform, TimersTickIntoEventsUntilStopped) {
    WinPlatform platform(Instance());
    RecordingEvents events;
    platform.SetEvents(&events);

    platform.StartTimer(TimerId::Sampling, 10);
    platform.StartTimer(TimerId::Refresh, 10);
    ASSERT_TRUE(PumpUntil([&] {
        return Count(events.ticks, TimerId::Sampling) >= 2 &&
               Count(events.ticks, TimerId::Refresh) >= 2;
    }));

    platform.StopTimer(TimerId::Refresh);
    PumpUntil([] { return false; }, 30);
    events.ticks.clear();
    PumpUntil([] { return false; }, 100);
    EXPECT_GT(Count(events.ticks, TimerId::Sampling), 0);
    EXPECT_EQ(Count(events.ticks, TimerId::Refresh), 0) << "a stopped timer ticked";

    // A restart replaces the interval: a long one gives no tick soon.
    platform.StartTimer(TimerId::Sampling, 60000);
    PumpUntil([] { return false; }, 30);
    events.ticks.clear();
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(events.ticks.empty());
    platform.StopTimer(TimerId::Sampling);
}

TEST(WinPlatform, ProcessMessagesKeepsTheQuitForTheLoop) {
    WinPlatform platform(Instance());
    RecordingEvents events;
    platform.SetEvents(&events);
    platform.StartTimer(TimerId::Sampling, 1);
    Sleep(20);
    platform.Terminate();
    platform.ProcessMessages();
    platform.StopTimer(TimerId::Sampling);

    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
}

TEST(WinPlatform, ExecutableNameAndScreenWidth) {
    WinPlatform platform(Instance());
    EXPECT_EQ(platform.ExecutableFileName(), "win32_tests.exe");
    EXPECT_EQ(platform.FullScreenWidth(), GetSystemMetrics(SM_CXFULLSCREEN));
    EXPECT_GT(platform.FullScreenWidth(), 0);
    EXPECT_EQ(platform.PathDelimiter(), '\\');
}

TEST(WinPlatform, WindowsAreOwnedByTheHiddenOwner) {
    WinPlatform platform(Instance());
    HWND main = platform.WindowHandle(MainWindow);
    HWND shadow = platform.WindowHandle(3);
    EXPECT_NE(main, shadow);
    for (HWND h : {main, shadow}) {
        EXPECT_EQ(GetWindow(h, GW_OWNER), platform.OwnerHandle());
        EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_LAYERED);
        EXPECT_FALSE(IsWindowVisible(h));
    }
    EXPECT_FALSE(IsWindowVisible(platform.OwnerHandle()));
    platform.MoveWindow(3, 11, 12);
    EXPECT_EQ(platform.WindowPos(3), (TPoint{11, 12}));
    EXPECT_NE(platform.WindowPos(MainWindow), (TPoint{11, 12}));
}

// Finds the message box that the program shows with this caption, reads its
// text and presses OK.
std::wstring CloseMessageBox(const wchar_t* caption, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < timeoutMs) {
        if (HWND box = FindWindowW(L"#32770", caption)) {
            wchar_t title[128] = {};
            GetWindowTextW(box, title, 128);
            if (std::wstring(title) != caption) return L"<caption " + std::wstring(title) + L">";
            wchar_t text[512] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 512);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return text;
        }
        Sleep(20);
    }
    return L"<no message box>";
}

TEST(WinPlatform, ErrorEscapingATimerIsShownAndTheProgramGoesOn) {
    WinPlatform platform(Instance());
    RecordingEvents events;
    events.throwOnTick = true;
    platform.SetEvents(&events);

    std::wstring shown;
    std::thread closer([&] { shown = CloseMessageBox(L"win32_tests", 10000); });
    platform.StartTimer(TimerId::Sampling, 10);
    const bool ticked = PumpUntil([&] { return !events.ticks.empty(); });
    platform.StopTimer(TimerId::Sampling);
    closer.join();

    ASSERT_TRUE(ticked);
    EXPECT_EQ(shown, L"tick failed");
}

}  // namespace
}  // namespace dialvane::win32
