// The main window and its seven shadow windows: styles, z-order, the topmost
// band, visibility and the dial's mouse buttons.

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <string>

#include "pump.h"
#include "win32/win_platform.h"

namespace dialvane {
namespace {

using testing::PumpFor;
using testing::RecordingEvents;

// Drives real windows through the platform's window interface and checks the outcome with raw
// Win32 queries, so a wrong cached state cannot hide behind its own getter. Each test gets a fresh
// platform. The setup gives the seven shadows their handles and the main window a picture, a size
// and a place, but shows nothing, so tests choose the order in which windows appear. Z-order
// checks walk down from the main window and compare ids, while the mouse test sends messages
// straight to the main window and reads what a recorder collected.
class GaugeWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < ShadowCount; ++i)
            windows.CreateShadowWindow(ShadowWindow(i), "SF" + std::to_string(i));
        // The picture is smaller than the 150 x 117 window set below: columns 138 to 149 and rows
        // 105 to 116 stay uncovered. The mouse test needs that margin, since its point (140, 110)
        // is inside the window but outside the picture.
        PixelBuffer picture(138, 105);
        for (int y = 0; y < 105; ++y) {
            for (int x = 0; x < 138; ++x) picture[y][x] = Pixel{40, 40, 40, 0};
        }
        windows.SetWindowPicture(MainWindow, picture);
        windows.ResizeWindow(MainWindow, 150, 117);
        windows.MoveWindow(MainWindow, 300, 200);
    }

    // The result of Find is used unchecked, so the id must name a window that exists: the main one
    // or a shadow made in SetUp.
    HWND Handle(WindowId id) { return windows.Find(id)->Handle(); }
    bool Topmost(WindowId id) { return GetWindowLongPtrW(Handle(id), GWL_EXSTYLE) & WS_EX_TOPMOST; }

    // The windows of this test below the main one, in z-order, up to the
    // first window that is none of ours.
    std::vector<WindowId> Below() {
        std::vector<WindowId> order;
        // GW_HWNDNEXT steps to the next lower window and does not skip hidden ones. Hidden shadows
        // can therefore turn up in the result, and tests that show only some of them have to cut
        // the list.
        for (HWND h = GetWindow(Handle(MainWindow), GW_HWNDNEXT); h;
             h = GetWindow(h, GW_HWNDNEXT)) {
            // -1 means no match, which works only while window ids are not negative.
            WindowId found = -1;
            for (int i = 0; i < ShadowCount; ++i) {
                if (Handle(ShadowWindow(i)) == h) found = ShadowWindow(i);
            }
            if (found < 0) break;
            order.push_back(found);
        }
        return order;
    }

    // Shows the main window first and then shadows 0 to count - 1, so each shadow appears while
    // the main window is already up. The count may not exceed ShadowCount.
    void ShowShadows(int count) {
        windows.SetWindowVisible(MainWindow, true);
        for (int i = 0; i < count; ++i) windows.SetWindowVisible(ShadowWindow(i), true);
    }

    WinPlatform platform{GetModuleHandleW(nullptr)};
    // Bound to the platform above, which must stay declared first so that it exists when this
    // reference is initialised.
    WinGaugeWindows& windows = platform.Windows();
};

TEST_F(GaugeWindowsTest, ShadowWindowsAreNamedLayeredClickThroughAndOwnedByTheHiddenOwner) {
    for (int i = 0; i < ShadowCount; ++i) {
        SCOPED_TRACE(i);
        HWND h = Handle(ShadowWindow(i));
        wchar_t caption[16] = {};
        GetWindowTextW(h, caption, 16);
        EXPECT_EQ(std::wstring(caption), L"SF" + std::to_wstring(i));
        const LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
        EXPECT_TRUE(ex & WS_EX_LAYERED);
        EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
        EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
        EXPECT_FALSE(ex & WS_EX_APPWINDOW);
        // WS_CAPTION consists of two bits, border and dialog frame; the check passes only when
        // both are clear.
        EXPECT_FALSE(GetWindowLongPtrW(h, GWL_STYLE) & WS_CAPTION);
        EXPECT_EQ(GetWindow(h, GW_OWNER), platform.OwnerHandle());
        EXPECT_FALSE(IsWindowVisible(h));
        // Starts at a value other than the expected black, which is 0, so the comparison below
        // cannot pass on a key that the call left untouched.
        COLORREF key = 1;
        BYTE alpha = 0;
        DWORD flags = 0;
        // Fails for a layered window that is drawn with UpdateLayeredWindow or never had its
        // attributes set, hence the assert before the values are read.
        ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
        EXPECT_EQ(key, RGB(0, 0, 0));
        EXPECT_EQ(flags, DWORD(LWA_COLORKEY | LWA_ALPHA));
    }
    const LONG_PTR mainEx = GetWindowLongPtrW(Handle(MainWindow), GWL_EXSTYLE);
    EXPECT_FALSE(mainEx & WS_EX_TRANSPARENT) << "the dial must take clicks";
    EXPECT_EQ(GetWindow(Handle(MainWindow), GW_OWNER), platform.OwnerHandle());

    // Made once: a second call keeps the window.
    HWND first = Handle(ShadowWindow(2));
    windows.CreateShadowWindow(ShadowWindow(2), "SF2");
    EXPECT_EQ(Handle(ShadowWindow(2)), first);
    // Valid shadow numbers run from 0 to 6, so 7 is the first one out of range; creating and
    // querying must both refuse it.
    EXPECT_THROW(windows.CreateShadowWindow(ShadowWindow(7), "SF7"), std::invalid_argument);
    EXPECT_THROW(windows.WindowPos(ShadowWindow(7)), std::invalid_argument);
}

TEST_F(GaugeWindowsTest, PositionsSizesAlphaAndVisibilityReadBack) {
    struct Case {
        WindowId id;
        Point pos;
        int width, height;
        uint8_t alpha;
    };
    // The last case lies partly left of the primary screen's origin: from x = -305 with width 205
    // its right edge is -100, and -100 - (-305) gives 205 again.
    const Case cases[] = {
        {MainWindow, {1714, 20}, 150, 117, 51},
        {ShadowWindow(0), {1709, 15}, 150, 117, 14},
        {ShadowWindow(6), {-305, 295}, 205, 160, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        windows.MoveWindow(c.id, c.pos.X, c.pos.Y);
        windows.ResizeWindow(c.id, c.width, c.height);
        windows.SetWindowAlpha(c.id, c.alpha);
        EXPECT_EQ(windows.WindowPos(c.id), c.pos);
        RECT r{};
        GetWindowRect(Handle(c.id), &r);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        EXPECT_EQ(windows.WindowAlpha(c.id), c.alpha);

        // Moving, resizing and setting the alpha must not show a window as a side effect.
        EXPECT_FALSE(windows.WindowVisible(c.id));
        windows.SetWindowVisible(c.id, true);
        EXPECT_TRUE(windows.WindowVisible(c.id));
        EXPECT_TRUE(IsWindowVisible(Handle(c.id)));
        windows.SetWindowVisible(c.id, false);
        EXPECT_FALSE(IsWindowVisible(Handle(c.id)));
    }
    EXPECT_FALSE(IsWindowVisible(platform.OwnerHandle()));
}

TEST_F(GaugeWindowsTest, MovesSeveralWindowsInOneStep) {
    ShowShadows(2);
    // A control that is left out of the batch; its known position shows afterwards whether the
    // batch touched it.
    windows.MoveWindow(ShadowWindow(3), 10, 10);
    const std::vector<WindowId> order = Below();
    const WindowPlace places[] = {{MainWindow, {420, 310}},
                                  {ShadowWindow(0), {415, 305}},
                                  {ShadowWindow(1), {415, 305}},
                                  {ShadowWindow(2), {415, 305}}};  // hidden, and moved all the same
    windows.MoveWindows(places);
    for (const WindowPlace& place : places) {
        SCOPED_TRACE(place.Window);
        EXPECT_EQ(windows.WindowPos(place.Window), place.Pos);
    }
    EXPECT_EQ(windows.WindowPos(ShadowWindow(3)), (Point{10, 10})) << "not asked to move";
    EXPECT_EQ(Below(), order) << "the move changed the z-order";
}

TEST_F(GaugeWindowsTest, ShownShadowsStandDirectlyBelowTheMainWindow) {
    ShowShadows(7);
    const std::vector<WindowId> all = {ShadowWindow(0), ShadowWindow(1), ShadowWindow(2),
                                       ShadowWindow(3), ShadowWindow(4), ShadowWindow(5),
                                       ShadowWindow(6)};
    EXPECT_EQ(Below(), all);

    // Showing a shadow again (it comes up at the top) keeps it below.
    windows.SetWindowVisible(ShadowWindow(4), false);
    windows.SetWindowVisible(ShadowWindow(4), true);
    EXPECT_EQ(Below(), all);

    // The main window raised over other windows takes its shadows along.
    HWND other = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0,
                                 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Raises the window with a plain system call, past the window interface, so the shadows must
    // follow without being asked. A foreign window left in between would end the walk in Below()
    // early and shorten the list.
    SetWindowPos(Handle(MainWindow), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Below(), all);
    DestroyWindow(other);
}

TEST_F(GaugeWindowsTest, TheGaugeComesUpAboveOtherWindowsWithItsShadows) {
    // The reverse of ShowShadows: these shadows are shown while the main window is still hidden,
    // and must end up below it once it appears.
    for (int i = 0; i < 3; ++i) windows.SetWindowVisible(ShadowWindow(i), true);
    HWND other = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0,
                                 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    windows.SetWindowVisible(MainWindow, true);
    bool otherBelow = false;
    // Accepts the other window at any depth below the main one, since shadows are expected in
    // between.
    for (HWND h = Handle(MainWindow); h; h = GetWindow(h, GW_HWNDNEXT)) otherBelow |= h == other;
    EXPECT_TRUE(otherBelow) << "the gauge came up below another window";
    std::vector<WindowId> below = Below();
    // Hidden shadows may follow the three shown ones, so only the first three count. The minimum
    // keeps resize from padding a shorter list with zero ids, which would blur the failure.
    below.resize(std::min<std::size_t>(below.size(), 3));
    EXPECT_EQ(below, (std::vector<WindowId>{ShadowWindow(0), ShadowWindow(1), ShadowWindow(2)}));
    DestroyWindow(other);
}

TEST_F(GaugeWindowsTest, TopmostSwitchesWithoutRecreatingAndKeepsShadowsBelow) {
    ShowShadows(3);
    std::array<HWND, 8> handles{};
    // Slot 0 holds the main window and slot i + 1 shadow i. A window that was destroyed and made
    // anew would show up as a changed handle at the end.
    handles[0] = Handle(MainWindow);
    for (int i = 0; i < ShadowCount; ++i) handles[i + 1] = Handle(ShadowWindow(i));
    const std::vector<WindowId> inUse = {ShadowWindow(0), ShadowWindow(1), ShadowWindow(2)};

    // As the core switches them: the shadows in use first, the main window last.
    for (bool on : {true, false, true, false}) {
        // Two full rounds, so that switching on is also tried on windows that have already been
        // topmost once.
        SCOPED_TRACE(on);
        for (int i = 0; i < 3; ++i) windows.SetWindowTopmost(ShadowWindow(i), on);
        windows.SetWindowTopmost(MainWindow, on);
        EXPECT_EQ(Topmost(MainWindow), on);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Topmost(ShadowWindow(i)), on) << i;
        // Shadows not in use keep their style.
        for (int i = 3; i < ShadowCount; ++i) EXPECT_FALSE(Topmost(ShadowWindow(i))) << i;
        std::vector<WindowId> below = Below();
        below.resize(std::min<std::size_t>(below.size(), 3));
        EXPECT_EQ(below, inUse);
        EXPECT_EQ(GetWindow(Handle(MainWindow), GW_OWNER), platform.OwnerHandle());
    }
    EXPECT_EQ(handles[0], Handle(MainWindow));
    for (int i = 0; i < ShadowCount; ++i) EXPECT_EQ(handles[i + 1], Handle(ShadowWindow(i)));
}

TEST_F(GaugeWindowsTest, BringToForegroundMakesTheMainWindowTheActiveOne) {
    windows.SetWindowVisible(MainWindow, true);
    windows.BringToForeground(MainWindow);
    // Lets the messages that come with the activation be handled before the foreground window is
    // read.
    PumpFor(50);
    EXPECT_EQ(GetForegroundWindow(), Handle(MainWindow));
    EXPECT_FALSE(IsWindowVisible(platform.OwnerHandle())) << "the owner showed: a task-bar button";
}

// Client point (x, y) of the main window as a mouse message's lParam.
LPARAM At(int x, int y) {
    // Each coordinate keeps 16 bits, x in the low word. At(-400, 900) packs x as 0xFE70, which is
    // -400 again only if the receiver sign-extends it; read as unsigned it would be 65136.
    return MAKELPARAM(x, y);
}

TEST_F(GaugeWindowsTest, DialButtonsReportPressAndReleaseWithTheMouseCaptured) {
    RecordingEvents events;
    platform.SetEvents(&events);
    HWND main = Handle(MainWindow);
    windows.SetWindowVisible(MainWindow, true);

    struct Step {
        UINT message;
        LPARAM where;
        const char* event;  // nullptr: nothing reported
        bool captured;      // afterwards
    };
    // The rows form one sequence, because capture carries over from row to row. "up M" at x = 500
    // is reported since the press before it took the capture; the last release, at x = 600, has
    // neither capture nor the dial under it and stays silent.
    const Step steps[] = {
        {WM_LBUTTONDOWN, At(140, 110), nullptr, false},  // on the see-through margin
        {WM_LBUTTONUP, At(140, 110), nullptr, false},
        {WM_LBUTTONDOWN, At(10, 10), "down L", true},
        {WM_MOUSEMOVE, At(-400, 900), nullptr, true},
        {WM_LBUTTONUP, At(-400, 900), "up L", false},  // far off the dial: still arrives
        {WM_RBUTTONDOWN, At(60, 50), "down R", true},
        {WM_RBUTTONUP, At(60, 50), "up R", false},
        {WM_MBUTTONDOWN, At(60, 50), "down M", true},
        {WM_MBUTTONUP, At(500, 50), "up M", false},
        {WM_RBUTTONUP, At(60, 50), "up R", false},  // a release over the dial counts
        {WM_RBUTTONUP, At(600, 50), nullptr, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << std::hex << s.message << " " << s.where);
        events.seen.clear();
        // SendMessageW returns after the window has handled the message, so the events can be
        // compared at once without pumping.
        SendMessageW(main, s.message, 0, s.where);
        const std::vector<std::string> expected =
            s.event ? std::vector<std::string>{s.event} : std::vector<std::string>{};
        EXPECT_EQ(events.seen, expected);
        EXPECT_EQ(GetCapture() == main, s.captured);
    }

    // The dial hidden during a format switch takes no press.
    windows.SetDialVisible(false);
    events.seen.clear();
    // The same point reported "down L" above, so the hidden dial is what makes the difference.
    SendMessageW(main, WM_LBUTTONDOWN, 0, At(10, 10));
    EXPECT_TRUE(events.seen.empty());
    windows.SetDialVisible(true);
    // The recorder is a local and is destroyed before the fixture's platform, so the platform must
    // let go of it first.
    platform.SetEvents(nullptr);
}

}  // namespace
}  // namespace dialvane
