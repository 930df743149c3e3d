// What the gauge makes of the window manager that runs, by its name.

#include <gtest/gtest.h>

#include "qt/x11_window_state.h"

namespace dialvane {
namespace {

TEST(WindowManagerQuirksTest, WlrootsIgnoresPlacesAndOpacityKWinHidesUtilities) {
    struct Case {
        const char* name;
        bool ignoresPlaces;
        bool ignoresOpacity;
        bool hidesUtilities = false;
        bool marksUnactivated = false;
    };
    const Case cases[] = {
        {"wlroots wm", true, true},  // sway's XWayland
        {"Openbox", false, false},
        {"KWin", false, false, true, true},
        {"GNOME Shell", false, false},
        {"Mutter", false, false},
        {"", false, false},         // no window manager
        {"wlroots", false, false},  // names are matched whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowManagerQuirks q = QuirksOf(c.name);
        EXPECT_EQ(q.ignoresRequestedPlaces, c.ignoresPlaces);
        EXPECT_EQ(q.ignoresOpacityProperty, c.ignoresOpacity);
        EXPECT_EQ(q.hidesInactiveUtilityWindows, c.hidesUtilities);
        EXPECT_EQ(q.marksUnactivatedWindows, c.marksUnactivated);
    }
}

}  // namespace
}  // namespace dialvane
