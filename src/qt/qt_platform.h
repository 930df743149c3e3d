#pragma once
// The Linux platform: one object per role, on Qt 6 Widgets (X11) and the
// /proc readers, handed to the core as a Platform.

#include "linux/linux_system_info.h"
#include "platform/platform.h"
#include "qt/event_target.h"
#include "qt/qt_application.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_figure_font.h"
#include "qt/qt_files.h"
#include "qt/qt_gauge_windows.h"
#include "qt/qt_launcher.h"
#include "qt/qt_popup_menu.h"
#include "qt/qt_process_list_view.h"
#include "qt/qt_resources.h"
#include "qt/qt_screen.h"
#include "qt/qt_screen_readers.h"
#include "qt/qt_start_with_system.h"
#include "qt/qt_timers.h"
#include "qt/qt_tray_icon.h"
#include "qt/scale_watch.h"
#include "qt/scaled_look.h"
#include "qt/screen_watch.h"

namespace dialvane {

class QtPlatform {
  public:
    // Needs a QApplication; makes the dial window, hidden.
    QtPlatform();
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    Platform Parts();
    // Windows, timers, menu and tray report to `events` from now on; null stops them.
    void SetEvents(Events* events) { events_.Set(events); }

    QtApplication& application() { return application_; }
    QtGaugeWindows& windows() { return windows_; }

  private:
    EventTarget events_;
    QtApplication application_;
    ScaledLook look_;
    QtDialogs dialogs_;
    QtFiles files_;
    QtResources resources_;
    QtFigureFont font_;
    QtScreen screen_;
    ScreenWatch screenWatch_;
    ScaleWatch scaleWatch_;
    // Before the windows: Qt may want the dial window's accessible object
    // as soon as the window exists.
    QtScreenReaders readers_;
    QtGaugeWindows windows_;
    QtPopupMenu menu_;
    QtTrayIcon tray_;
    QtLauncher launcher_;
    QtStartWithSystem startWithSystem_;
    LinuxSystemInfo system_;
    QtProcessListView processList_;
    // Last: destroyed first, so no tick reaches a half-destroyed platform.
    QtTimers timers_;
};

}  // namespace dialvane
