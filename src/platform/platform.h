#pragma once
// Everything the core asks of an operating system, one interface per role.
// The core decides, the platform carries out: every rule lives in the core,
// every call is one plain operation of the system. A platform hands the core
// this set of references; each core class takes only the roles it uses.

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/figure_font.h"
#include "platform/files.h"
#include "platform/gauge_windows.h"
#include "platform/launcher.h"
#include "platform/popup_menu.h"
#include "platform/process_list_view.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/screen_readers.h"
#include "platform/start_with_system.h"
#include "platform/system_info.h"
#include "platform/timers.h"
#include "platform/tray_icon.h"

namespace dialvane {

struct Platform {
    Application& application;
    Dialogs& dialogs;
    Files& files;
    Resources& resources;
    FigureFont& font;
    Screen& screen;
    GaugeWindows& windows;
    Timers& timers;
    PopupMenu& menu;
    TrayIcon& tray;
    Launcher& launcher;
    StartWithSystem& startWithSystem;
    SystemInfo& system;
    ProcessListView& processList;
    ScreenReaders& readers;
};

}  // namespace dialvane
