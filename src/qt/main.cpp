// dialvane: the gauge on Linux.

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "child_descriptor_limit.h"
#include "qt_application.h"
#include "qt_files.h"
#include "qt_platform.h"
#include "running_copy.h"
#include "shell/app.h"
#include "shell/settings_file.h"
#include "shell/title.h"

namespace {

// The settings file this start would use, spelled alike however the
// configuration folder was given ("//", "/./", a final "/").
std::optional<std::string> SettingsPath() {
    dialvane::QtFiles files;
    dialvane::QtApplication application;
    const auto path = dialvane::SettingsPathFor(
        files, dialvane::ApplicationTitle(application.ExecutableFileName()));
    if (!path) return std::nullopt;
    return std::filesystem::path(*path).lexically_normal().string();
}

}  // namespace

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

    // One running gauge per settings file: a later start shows the running
    // one and ends here, before it makes a window, a tray icon or a file.
    dialvane::RunningCopy runningCopy(SettingsPath());
    switch (runningCopy.Claim()) {
        case dialvane::RunningCopy::Outcome::Run:
            break;
        case dialvane::RunningCopy::Outcome::HandedOver:
            return 0;
        case dialvane::RunningCopy::Outcome::NoAnswer:
            std::fputs("dialvane: a running copy holds the lock but does not answer\n", stderr);
            return 1;
    }

    dialvane::QtPlatform platform;
    dialvane::App app(platform.Parts());
    if (!app.Start()) return 1;
    if (platform.application().Terminated()) return 0;

    // Events only from here on, as from an event loop that starts now.
    platform.SetEvents(&app);
    platform.windows().SetWindowVisible(dialvane::MainWindow, true);
    runningCopy.Listen([&app] { app.OnAnotherStart(); });
    const int result = QApplication::exec();
    platform.SetEvents(nullptr);
    app.FormDestroy();
    return result;
}
