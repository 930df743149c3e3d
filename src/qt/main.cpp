// dialvane: the gauge on Linux.

#include <QApplication>

#include "child_descriptor_limit.h"
#include "qt_platform.h"
#include "shell/app.h"

int main(int argc, char** argv) {
    // Before the system reader raises the limit for its kept /proc files.
    dialvane::RememberStartingDescriptorLimit();
    // The gauge places and draws itself in screen pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Shapes, stacking and task-bar state are X11's; under Wayland the
    // gauge runs through XWayland.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    // The gauge has no window that closing could end it by; only "Exit" ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    dialvane::QtPlatform platform;
    dialvane::App app(platform.Parts());
    if (!app.Start()) return 1;
    if (platform.application().Terminated()) return 0;

    // Events only from here on, as from an event loop that starts now.
    platform.SetEvents(&app);
    platform.windows().SetWindowVisible(dialvane::MainWindow, true);
    const int result = QApplication::exec();
    platform.SetEvents(nullptr);
    app.FormDestroy();
    return result;
}
