// The Linux platform's roles, put together.

#include "qt/qt_platform.h"

namespace dialvane {

// Members are built in the header's order, not the order written here: events_ comes before the
// roles that are handed it, and windows_ before the menu and tray.
QtPlatform::QtPlatform()
    : screenWatch_([this] { events_.Send([](Events& e) { e.OnScreensChanged(); }); }),
      scaleWatch_([this] { events_.Send([](Events& e) { e.OnScaleChanged(); }); }),
      windows_(events_),
      menu_(events_),
      tray_(events_, ProgramIcon()),
      launcher_(events_),
      startWithSystem_(RunningProgramPath()),
      timers_(events_) {
    scaleWatch_.Follow(&windows_.Dial());
    readers_.Follow(&windows_.Dial());
    menu_.SetDialShape([this](QPoint at) { return windows_.Dial().Covers(at); });
    // Menus and boxes at the scale the gauge is drawn at where it stands.
    const auto followScale = [this] {
        // Read anew at each showing, since the gauge may have moved to a screen of another scale.
        look_.Follow(screen_.ScaleOf(ToRect(windows_.Dial().PlaceAndSize())));
    };
    menu_.SetBeforeShowing(followScale);
    dialogs_.SetBeforeShowing(followScale);
    menu_.SetWorkAreaOf([this](QPoint at) {
        // The point becomes a rectangle one pixel wide and high: (10, 20) gives 10, 20, 11, 21.
        return screen_.WorkAreaOf({at.x(), at.y(), at.x() + 1, at.y() + 1});
    });
    tray_.SetScreens([this] { return screen_.ScreenAreas(); });
}

Platform QtPlatform::Parts() {
    // Matched by position to what Platform expects, which is not the order the members are
    // declared in.
    return {application_, dialogs_,         files_,  resources_,   font_,
            screen_,      windows_,         timers_, menu_,        tray_,
            launcher_,    startWithSystem_, system_, processList_, readers_};
}

}  // namespace dialvane
