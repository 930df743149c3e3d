#pragma once
// Window-manager hints that Qt does not set for a tool window by itself, and
// which window manager runs.

#include <QMargins>
#include <QWidget>
#include <string>
#include <string_view>

namespace dialvane {

// The states of a window that keeps off the task bar and the pager:
// _NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER and, when `above`,
// _NET_WM_STATE_ABOVE. Both do nothing off X11.
//
// Writes them into the window's state property, keeping any other state there
// (ABOVE is removed when not `above`). Call before every map: a window manager
// reads the property when the window is mapped and erases it when the window
// is withdrawn.
void SetOffTaskbarState(QWidget& window, bool above);
// Asks the window manager to add them to (ABOVE: add or remove from) a mapped
// window, the request that leaves the window's other states alone. After a
// map it also heals a quick unmap and map whose withdrawal the window manager
// handled only after the property was written.
void RequestOffTaskbarState(QWidget& window, bool above);

// Asks the window manager to put `window` right below `sibling`, both
// mapped top-level windows of this program. Unlike a raise, the window
// manager does not weigh this as a window pushing itself to the front.
void RequestStackBelow(QWidget& window, QWidget& sibling);
// Asks the window manager to raise `window` as a direct action of the
// person (a click on the tray icon, a start of the program), which focus
// stealing prevention does not turn down.
void RequestRaiseForUser(QWidget& window);

// Puts _NET_WM_WINDOW_TYPE_UTILITY first among the window's types, before
// the ones Qt gives a plain frameless window (KDE's override and normal).
// Not Qt's tool window: Qt makes that transient for its own unmapped leader
// window, which Mutter rejects in its log for every map. Call before the
// map: a window manager reads the types when it takes the window.
void AddUtilityType(QWidget& window);

// Takes WM_TAKE_FOCUS out of the window's protocols. With the input hint off
// as well, the window manager sees a window that never takes the focus, and
// does not try to hand it the focus when it maps or activates it.
void DropTakeFocus(QWidget& window);

// The frame that the window manager will put around the (still unmapped)
// window: left, top, right, bottom. Asked for with _NET_REQUEST_FRAME_EXTENTS
// and waited for briefly; zero where no window manager answers (nothing then
// frames the window) and off X11.
QMargins FrameExtents(QWidget& window);

// The name the running window manager gives itself (_NET_WM_NAME of its
// _NET_SUPPORTING_WM_CHECK window); empty without one and off X11.
std::string WindowManagerName();

// What a window manager (by that name) does unlike the others. A window that
// must stand where it asks is better left unmanaged where the manager places
// windows itself; a window's opacity must be in its pixels where the
// compositor ignores _NET_WM_WINDOW_OPACITY.
struct WindowManagerQuirks {
    bool ignoresRequestedPlaces = false;
    bool ignoresOpacityProperty = false;
    // Utility windows of a program that is not the active one are hidden
    // (KWin's default); the gauge never takes the focus, so it never is.
    bool hidesInactiveUtilityWindows = false;
    // A window mapped with a user time of 0 (Qt's "show without
    // activating"), or raised by a plain restack that focus stealing
    // prevention turns down, is marked as demanding attention (KWin).
    bool marksUnactivatedWindows = false;
};
WindowManagerQuirks QuirksOf(std::string_view windowManagerName);

}  // namespace dialvane
