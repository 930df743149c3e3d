// dialvane: the gauge on Linux.

#include <xcb/xcb.h>

#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>

#include "dialvane_version.h"
#include "linux/gauge_command_line.h"
#include "qt/child_descriptor_limit.h"
#include "qt/qt_application.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_files.h"
#include "qt/qt_platform.h"
#include "qt/qt_start.h"
#include "qt/running_copy.h"
#include "shell/app.h"
#include "shell/settings_file.h"
#include "shell/title.h"

namespace {

// Says what became of this start, in a box on this display and on stderr.
void Tell(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "dialvane: %s\n", text.c_str());
    dialvane::QtDialogs().ShowMessage(title, text, dialvane::MessageIcon::Warning);
}

// Whether an X server answers where DISPLAY points. Qt would abort the
// program with a core dump and an advice to reinstall it.
bool DisplayAnswers() {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

int main(int argc, char** argv) {
    // Usage and version need no display.
    const std::string program = argc > 0 ? argv[0] : "dialvane";
    switch (dialvane::ParseGaugeCommandLine(argc, argv)) {
        case dialvane::GaugeCommand::Run:
            break;
        case dialvane::GaugeCommand::Help:
            std::fputs(dialvane::GaugeUsage(program).c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case dialvane::GaugeCommand::Version:
            std::printf("dialvane %s\n", DIALVANE_VERSION_STRING);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case dialvane::GaugeCommand::Bad:
            std::fputs(dialvane::GaugeUsage(program).c_str(), stderr);
            return 2;
    }
    // Before the system reader raises the limit for its kept /proc files.
    dialvane::RememberStartingDescriptorLimit();
    // Places, shapes, stacking and task-bar state are X11's: under Wayland
    // the gauge runs through XWayland, whatever QT_QPA_PLATFORM asks of other
    // programs. DIALVANE_QPA_PLATFORM chooses another platform for tests.
    const QByteArray qpaPlatform = qEnvironmentVariableIsSet("DIALVANE_QPA_PLATFORM")
                                       ? qgetenv("DIALVANE_QPA_PLATFORM")
                                       : QByteArray("xcb");
    if (qpaPlatform == "xcb" && !DisplayAnswers()) {
        std::fputs("dialvane: no X display to show the gauge on (is DISPLAY set?)\n", stderr);
        return 1;
    }
    const auto application = dialvane::StartQt(argc, argv, qpaPlatform);
    // The gauge has no window that closing could end it by; only "Exit" ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // One running gauge per settings file: a later start shows the running
    // one and ends here, before it makes a window, a tray icon or a file.
    const std::string title =
        dialvane::ApplicationTitle(dialvane::QtApplication().ExecutableFileName());
    dialvane::QtFiles files;
    const auto settingsPath = dialvane::SettingsPathWithFolder(files, title);
    const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    std::optional<dialvane::RunningCopy> runningCopy;
    if (settingsPath) runningCopy.emplace(*settingsPath, display);
    const dialvane::ClaimResult claim =
        runningCopy ? runningCopy->Claim() : dialvane::ClaimResult{};
    if (const auto end = dialvane::EndOfStart(claim, title, settingsPath.value_or(""))) {
        if (!end->message.empty()) Tell(title, end->message);
        return end->exitCode;
    }

    dialvane::QtPlatform platform;
    dialvane::App app(platform.Parts());
    if (!app.Start()) return 1;
    if (platform.application().Terminated()) return 0;

    // Events only from here on, as from an event loop that starts now.
    platform.SetEvents(&app);
    platform.windows().SetWindowVisible(dialvane::MainWindow, true);
    if (runningCopy) runningCopy->Listen([&app] { app.OnAnotherStart(); });
    const int result = QApplication::exec();
    platform.SetEvents(nullptr);
    app.Close();
    return result;
}
