// The dials as screen readers find them on Windows: the MSAA object behind
// the main window's WM_GETOBJECT, read back the way a reader reads it, and
// the value-change events of announced figures.

#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "gauge/readers_feed.h"
#include "gauge/scaled_geometry.h"
#include "pump.h"
#include "shell/title.h"
#include "value_change_hook.h"
#include "win32/com_ref.h"
#include "win32/module_file.h"
#include "win32/utf8.h"
#include "win32/win_platform.h"

namespace dialvane {
namespace {

using testing::PumpUntil;

// The small format's dials at scale 1, as the core hands them over.
std::array<DialForReaders, 2> SmallDials(int32_t processor, int32_t memory) {
    return {DialForReaders{"Processor load", processor, DialArea(ProcessorDial, 0, ScaleSteps)},
            DialForReaders{"Memory load", memory, DialArea(MemoryDial, 0, ScaleSteps)}};
}

std::wstring NameOf(IAccessible* object, LONG child) {
    Bstr name;
    if (object->get_accName(ChildId(child), name.Out()) != S_OK || !name.Get()) return L"(none)";
    return name.Get();
}

std::wstring ValueOf(IAccessible* object, LONG child) {
    Bstr value;
    if (object->get_accValue(ChildId(child), value.Out()) != S_OK || !value.Get()) return L"(none)";
    return value.Get();
}

LONG RoleOf(IAccessible* object, LONG child) {
    Variant role;
    if (object->get_accRole(ChildId(child), role.Out()) != S_OK || role.Get().vt != VT_I4)
        return -1;
    return role.Get().lVal;
}

LONG StateOf(IAccessible* object, LONG child) {
    Variant state;
    if (object->get_accState(ChildId(child), state.Out()) != S_OK || state.Get().vt != VT_I4)
        return -1;
    return state.Get().lVal;
}

// Left, top, right and bottom on the screen, as a reader computes them.
RECT LocationOf(IAccessible* object, LONG child) {
    LONG left = -1, top = -1, width = -1, height = -1;
    if (object->accLocation(&left, &top, &width, &height, ChildId(child)) != S_OK) return {};
    return {left, top, left + width, top + height};
}

std::vector<LONG> Rectangle(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

std::vector<LONG> Shifted(const Rect& area, POINT by) {
    return {by.x + area.Left, by.y + area.Top, by.x + area.Right, by.y + area.Bottom};
}

class ScreenReadersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(apartment_.Entered());
        Windows().MoveWindow(MainWindow, 200, 150);
        Windows().ResizeWindow(MainWindow, 150, 117);
        platform_.Readers().SetDials(SmallDials(42, 7));
    }

    WinGaugeWindows& Windows() { return platform_.Windows(); }
    HWND Main() { return platform_.MainHandle(); }

    // What a reader gets for the main window's client area.
    ComRef<IAccessible> Object() {
        ComRef<IAccessible> object;
        EXPECT_EQ(AccessibleObjectFromWindow(Main(), DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                             object.OutVoid()),
                  S_OK);
        return object;
    }

    ComApartment apartment_;
    WinPlatform platform_{GetModuleHandleW(nullptr)};
};

TEST_F(ScreenReadersTest, ClientNamedAsTheApplicationHoldsBothDialsAsReadOnlyProgressBars) {
    const ComRef<IAccessible> object = Object();
    ASSERT_TRUE(object);
    Windows().SetWindowVisible(MainWindow, true);

    LONG count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(NameOf(object.Get(), CHILDID_SELF),
              Widen(ApplicationTitle(FileNamePart(ModuleFilePath()))));
    EXPECT_EQ(RoleOf(object.Get(), CHILDID_SELF), ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(StateOf(object.Get(), CHILDID_SELF), 0);

    EXPECT_EQ(NameOf(object.Get(), 1), L"Processor load");
    EXPECT_EQ(NameOf(object.Get(), 2), L"Memory load");
    for (LONG child : {1, 2}) {
        SCOPED_TRACE(child);
        EXPECT_EQ(RoleOf(object.Get(), child), ROLE_SYSTEM_PROGRESSBAR);
        EXPECT_EQ(StateOf(object.Get(), child), STATE_SYSTEM_READONLY);
        // Simple elements: their parent answers for them.
        ComRef<IDispatch> element;
        EXPECT_EQ(object->get_accChild(ChildId(child), element.Out()), S_FALSE);
        EXPECT_FALSE(element);
    }
    EXPECT_EQ(ValueOf(object.Get(), 1), L"42 %");
    EXPECT_EQ(ValueOf(object.Get(), 2), L"7 %");
    Bstr none;
    EXPECT_EQ(object->get_accValue(ChildId(CHILDID_SELF), none.Out()), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ScreenReadersTest, ValuesAreTheFiguresLastGivenAtTheMomentOfTheQuestion) {
    const ComRef<IAccessible> object = Object();
    ASSERT_TRUE(object);
    platform_.Readers().SetDials(SmallDials(100, 0));
    EXPECT_EQ(ValueOf(object.Get(), 1), L"100 %");
    EXPECT_EQ(ValueOf(object.Get(), 2), L"0 %");
    platform_.Readers().SetDials(SmallDials(3, 58));
    EXPECT_EQ(ValueOf(object.Get(), 1), L"3 %");
    EXPECT_EQ(ValueOf(object.Get(), 2), L"58 %");
}

TEST_F(ScreenReadersTest, AHiddenGaugeIsInvisibleToReaders) {
    const ComRef<IAccessible> object = Object();
    ASSERT_TRUE(object);
    // The main window is made hidden.
    ASSERT_FALSE(IsWindowVisible(Main()));
    EXPECT_EQ(StateOf(object.Get(), CHILDID_SELF), STATE_SYSTEM_INVISIBLE);
    EXPECT_EQ(StateOf(object.Get(), 1), STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE);
    EXPECT_EQ(StateOf(object.Get(), 2), STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE);
    Variant nothing;
    EXPECT_EQ(object->accHitTest(200 + 52, 150 + 53, nothing.Out()), S_FALSE);
    EXPECT_EQ(nothing.Get().vt, VT_EMPTY);

    Windows().SetWindowVisible(MainWindow, true);
    EXPECT_EQ(StateOf(object.Get(), 1), STATE_SYSTEM_READONLY);
    Windows().SetWindowVisible(MainWindow, false);
    EXPECT_EQ(StateOf(object.Get(), 2), STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE);
}

TEST_F(ScreenReadersTest, LocationsAreTheDialsOnTheScreenWhereverTheWindowIsNow) {
    const ComRef<IAccessible> object = Object();
    ASSERT_TRUE(object);
    const Rect processor = DialArea(ProcessorDial, 0, ScaleSteps);
    const Rect memory = DialArea(MemoryDial, 0, ScaleSteps);
    ASSERT_EQ(processor, (Rect{12, 13, 93, 94}));
    ASSERT_EQ(memory, (Rect{72, 0, 137, 65}));

    EXPECT_EQ(Rectangle(LocationOf(object.Get(), 1)), Shifted(processor, {200, 150}));
    EXPECT_EQ(Rectangle(LocationOf(object.Get(), 2)), Shifted(memory, {200, 150}));
    EXPECT_EQ(Rectangle(LocationOf(object.Get(), CHILDID_SELF)),
              (std::vector<LONG>{200, 150, 350, 267}));

    // Dragged: the same object answers with the new place.
    Windows().MoveWindow(MainWindow, -40, 610);
    EXPECT_EQ(Rectangle(LocationOf(object.Get(), 1)), Shifted(processor, {-40, 610}));
    EXPECT_EQ(Rectangle(LocationOf(object.Get(), 2)), Shifted(memory, {-40, 610}));

    // The large format: other rectangles from the next tick on.
    Windows().ResizeWindow(MainWindow, 205, 160);
    const Rect largeProcessor = DialArea(ProcessorDial, 1, ScaleSteps);
    const Rect largeMemory = DialArea(MemoryDial, 1, ScaleSteps);
    ASSERT_NE(largeProcessor, processor);
    platform_.Readers().SetDials(std::array{DialForReaders{"Processor load", 5, largeProcessor},
                                            DialForReaders{"Memory load", 6, largeMemory}});
    EXPECT_EQ(Rectangle(LocationOf(object.Get(), 1)), Shifted(largeProcessor, {-40, 610}));
    EXPECT_EQ(Rectangle(LocationOf(object.Get(), 2)), Shifted(largeMemory, {-40, 610}));
    EXPECT_EQ(Rectangle(LocationOf(object.Get(), CHILDID_SELF)),
              (std::vector<LONG>{-40, 610, 165, 770}));
}

TEST_F(ScreenReadersTest, HitTestFindsTheDialUnderAPointAndTheClientAroundThem) {
    const ComRef<IAccessible> object = Object();
    ASSERT_TRUE(object);
    Windows().SetWindowVisible(MainWindow, true);
    auto hit = [&](LONG x, LONG y) -> LONG {
        Variant found;
        const HRESULT result = object->accHitTest(200 + x, 150 + y, found.Out());
        if (result == S_FALSE && found.Get().vt == VT_EMPTY) return -1;
        return result == S_OK && found.Get().vt == VT_I4 ? found.Get().lVal : -2;
    };
    EXPECT_EQ(hit(52, 53), 1);   // the processor hub
    EXPECT_EQ(hit(104, 32), 2);  // the memory hub
    EXPECT_EQ(hit(13, 53), 1);   // the processor rim's left
    // A corner of the processor's square that the memory face covers.
    EXPECT_EQ(hit(90, 20), 2);
    // A corner of the processor's square that no face covers.
    EXPECT_EQ(hit(14, 15), CHILDID_SELF);
    EXPECT_EQ(hit(2, 110), CHILDID_SELF);
    EXPECT_EQ(hit(150, 60), -1);  // just right of the window
    EXPECT_EQ(hit(-1, 60), -1);
}

TEST_F(ScreenReadersTest, NavigationWalksTheDialsInOrderAndOnTheScreen) {
    const ComRef<IAccessible> object = Object();
    ASSERT_TRUE(object);
    auto go = [&](LONG direction, LONG from) -> LONG {
        Variant end;
        const HRESULT result = object->accNavigate(direction, ChildId(from), end.Out());
        if (result == S_FALSE && end.Get().vt == VT_EMPTY) return -1;
        return result == S_OK && end.Get().vt == VT_I4 ? end.Get().lVal : -2;
    };
    EXPECT_EQ(go(NAVDIR_FIRSTCHILD, CHILDID_SELF), 1);
    EXPECT_EQ(go(NAVDIR_LASTCHILD, CHILDID_SELF), 2);
    EXPECT_EQ(go(NAVDIR_NEXT, 1), 2);
    EXPECT_EQ(go(NAVDIR_NEXT, 2), -1);
    EXPECT_EQ(go(NAVDIR_PREVIOUS, 2), 1);
    EXPECT_EQ(go(NAVDIR_PREVIOUS, 1), -1);
    EXPECT_EQ(go(NAVDIR_FIRSTCHILD, 1), -1);
    // The memory dial stands right of the processor dial and higher up.
    EXPECT_EQ(go(NAVDIR_RIGHT, 1), 2);
    EXPECT_EQ(go(NAVDIR_UP, 1), 2);
    EXPECT_EQ(go(NAVDIR_LEFT, 2), 1);
    EXPECT_EQ(go(NAVDIR_DOWN, 2), 1);
    EXPECT_EQ(go(NAVDIR_LEFT, 1), -1);
    EXPECT_EQ(go(NAVDIR_DOWN, 1), -1);
    Variant end;
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, ChildId(3), end.Out()), E_INVALIDARG);
}

TEST_F(ScreenReadersTest, ChildIdsOfNoDialAreRefused) {
    const ComRef<IAccessible> object = Object();
    ASSERT_TRUE(object);
    for (LONG child : {-1, 3, 100}) {
        SCOPED_TRACE(child);
        Bstr name;
        EXPECT_EQ(object->get_accName(ChildId(child), name.Out()), E_INVALIDARG);
        Variant role;
        EXPECT_EQ(object->get_accRole(ChildId(child), role.Out()), E_INVALIDARG);
        LONG left = 0, top = 0, width = 0, height = 0;
        EXPECT_EQ(object->accLocation(&left, &top, &width, &height, ChildId(child)), E_INVALIDARG);
    }
    VARIANT empty;
    VariantInit(&empty);
    Bstr value;
    EXPECT_EQ(object->get_accValue(empty, value.Out()), E_INVALIDARG);
}

TEST_F(ScreenReadersTest, ParentIsTheWindowAndNothingIsSelectedOrFocused) {
    const ComRef<IAccessible> object = Object();
    ASSERT_TRUE(object);
    ComRef<IDispatch> parent;
    ASSERT_EQ(object->get_accParent(parent.Out()), S_OK);
    ComRef<IAccessible> window;
    ASSERT_EQ(parent->QueryInterface(__uuidof(IAccessible), window.OutVoid()), S_OK);
    HWND found = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(window.Get(), &found), S_OK);
    EXPECT_EQ(found, Main());

    Variant selected;
    EXPECT_EQ(object->get_accSelection(selected.Out()), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(selected.Get().vt, VT_EMPTY);
    Variant focused;
    EXPECT_EQ(object->get_accFocus(focused.Out()), S_FALSE);
    EXPECT_EQ(focused.Get().vt, VT_EMPTY);
    UINT infos = 1;
    EXPECT_EQ(object->GetTypeInfoCount(&infos), E_NOTIMPL);
}

TEST_F(ScreenReadersTest, OnlyTheClientAreaIsAnsweredWhateverTheWidthOfTheObjectId) {
    // The client's id as a 32-bit value and sign-extended on 64-bit systems.
    for (LPARAM id : {LPARAM(DWORD(OBJID_CLIENT)), LPARAM(LONG(OBJID_CLIENT))}) {
        SCOPED_TRACE(id);
        const LRESULT answer = SendMessageW(Main(), WM_GETOBJECT, 0, id);
        ASSERT_GT(answer, 0);
        ComRef<IAccessible> object;
        ASSERT_EQ(ObjectFromLresult(answer, __uuidof(IAccessible), 0, object.OutVoid()), S_OK);
        EXPECT_EQ(NameOf(object.Get(), 1), L"Processor load");
    }
    // The window, its title bar, the caret, UI Automation's root: the system's.
    for (LONG id : {LONG(OBJID_WINDOW), LONG(OBJID_TITLEBAR), LONG(OBJID_CARET), LONG(-25), 1L}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SendMessageW(Main(), WM_GETOBJECT, 0, LPARAM(id)), 0);
        EXPECT_EQ(SendMessageW(Main(), WM_GETOBJECT, 0, LPARAM(DWORD(id))), 0);
    }
}

TEST_F(ScreenReadersTest, AfterTheWindowGoesEveryQuestionIsAnsweredDisconnected) {
    ComRef<IAccessible> kept;
    {
        ComApartment apartment;
        WinPlatform platform(GetModuleHandleW(nullptr));
        platform.Readers().SetDials(SmallDials(42, 7));
        ASSERT_EQ(AccessibleObjectFromWindow(platform.MainHandle(), DWORD(OBJID_CLIENT),
                                             __uuidof(IAccessible), kept.OutVoid()),
                  S_OK);
        ASSERT_EQ(NameOf(kept.Get(), 1), L"Processor load");
    }
    LONG count = 5;
    EXPECT_EQ(kept->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(count, 0);
    Bstr text;
    EXPECT_EQ(kept->get_accName(ChildId(1), text.Out()), RPC_E_DISCONNECTED);
    EXPECT_EQ(kept->get_accValue(ChildId(2), text.Out()), RPC_E_DISCONNECTED);
    Variant role;
    EXPECT_EQ(kept->get_accRole(ChildId(1), role.Out()), RPC_E_DISCONNECTED);
    LONG left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(kept->accLocation(&left, &top, &width, &height, ChildId(1)), RPC_E_DISCONNECTED);
    Variant found;
    EXPECT_EQ(kept->accHitTest(0, 0, found.Out()), RPC_E_DISCONNECTED);
    ComRef<IDispatch> parent;
    EXPECT_EQ(kept->get_accParent(parent.Out()), RPC_E_DISCONNECTED);
}

TEST_F(ScreenReadersTest, TheWindowsDestructionAloneDisconnects) {
    ComRef<IAccessible> kept;
    ASSERT_EQ(AccessibleObjectFromWindow(Main(), DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                         kept.OutVoid()),
              S_OK);
    DestroyWindow(Main());
    LONG count = 5;
    EXPECT_EQ(kept->get_accChildCount(&count), RPC_E_DISCONNECTED);
    // Nothing is announced for a window that is gone.
    platform_.Readers().AnnounceFigure(0);
}

// The thread's COM apartment, or nothing where COM was never entered.
bool InApartment() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    return CoGetApartmentType(&type, &qualifier) == S_OK;
}

TEST(WinScreenReaders, NothingOfComIsTouchedBeforeAReaderAsks) {
    // On a thread of its own, which has never entered COM.
    std::vector<std::string> seen;
    std::thread([&] {
        WinPlatform platform(GetModuleHandleW(nullptr));
        WinScreenReaders& readers = platform.Readers();
        readers.SetDials(SmallDials(42, 7));
        readers.AnnounceFigure(0);
        SendMessageW(platform.MainHandle(), WM_GETOBJECT, 0, LPARAM(OBJID_WINDOW));
        seen.push_back(InApartment() ? "in COM" : "no COM");
        const LRESULT answer =
            SendMessageW(platform.MainHandle(), WM_GETOBJECT, 0, LPARAM(OBJID_CLIENT));
        seen.push_back(InApartment() ? "in COM" : "no COM");
        ComRef<IAccessible> object;
        if (answer > 0 &&
            ObjectFromLresult(answer, __uuidof(IAccessible), 0, object.OutVoid()) == S_OK)
            seen.push_back(ValueOf(object.Get(), 1) == L"42 %" ? "read" : "misread");
    }).join();
    EXPECT_EQ(seen, (std::vector<std::string>{"no COM", "in COM", "read"}));
}

// Value-change events as an event hook outside the gauge's process sees them.
struct Heard {
    HWND window;
    LONG object;
    LONG child;
    friend bool operator==(const Heard&, const Heard&) = default;
};
std::vector<Heard>* heard = nullptr;

void CALLBACK OnValueChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                            DWORD) {
    if (heard && event == EVENT_OBJECT_VALUECHANGE) heard->push_back({window, object, child});
}

TEST_F(ScreenReadersTest, AnAnnouncedFigureIsAValueChangeOfItsDial) {
    std::vector<Heard> events;
    heard = &events;
    {
        testing::ValueChangeHook hook(GetCurrentProcessId(), OnValueChange);
        ASSERT_TRUE(hook.Set());
        platform_.Readers().AnnounceFigure(1);
        platform_.Readers().AnnounceFigure(0);
        // No dial of that index: nothing.
        platform_.Readers().AnnounceFigure(2);
        platform_.Readers().AnnounceFigure(-1);
        PumpUntil([&] { return events.size() >= 2; });
        testing::PumpFor(100);
    }
    heard = nullptr;
    const LONG client = OBJID_CLIENT;
    EXPECT_EQ(events, (std::vector<Heard>{{Main(), client, 2}, {Main(), client, 1}}));
}

}  // namespace
}  // namespace dialvane
