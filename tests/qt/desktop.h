#pragma once
// A desktop of its own for a test: an Xvfb display, the openbox window
// manager, a tint2 panel with its system tray and, when asked, the picom
// compositor. Each piece is waited for by what it announces on the display;
// everything is stopped when the desktop goes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "x11_probe.h"

namespace dialvane::testing {

class Desktop {
  public:
    // `withPanel` false: no panel, so no system tray, until StartPanel.
    explicit Desktop(bool withPanel = true);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The programs a desktop needs that this machine lacks ("" when none).
    static QString MissingPrograms();

    // Empty when the desktop runs, else what went wrong.
    const QString& Failure() const { return failure_; }
    const QString& Display() const { return display_; }
    X11Probe& X() { return *probe_; }

    bool StartPanel();
    // Ends the panel, and with it the system tray: asked to end, or killed
    // as a crash would end it.
    bool StopPanel(bool kill);
    bool StartCompositor();
    bool StopCompositor();

    // This desktop's display for a program; XDG_CONFIG_HOME set, no session bus.
    QProcessEnvironment Environment(const QString& configHome) const;
    // Runs xdotool on this display; true when it succeeded.
    bool Xdotool(const QStringList& arguments);
    // Splits the screen into two monitors side by side, "left" and "right",
    // as `xrandr --setmonitor` makes them; Qt sees each as a screen of its
    // own. Only for programs started after it. False without xrandr.
    bool SplitScreen();
    // Gives `window` the keyboard focus and waits until it holds it. Asked
    // again while it does not: a window just mapped can lose the focus to
    // the window manager's own handling of the map on a loaded machine.
    bool Focus(xcb_window_t window);

  private:
    // Runs a tool on this display and waits for it; true when it succeeded.
    bool Run(const QString& program, const QStringList& arguments);
    bool Start(QProcess& process, const QString& program, const QStringList& arguments);
    static void Stop(QProcess& process);

    QString failure_;
    QString display_;
    // The desktop programs' configuration and caches, not the user's.
    QTemporaryDir home_;
    QProcess xvfb_;
    QProcess windowManager_;
    QProcess panel_;
    QProcess compositor_;
    std::unique_ptr<X11Probe> probe_;
};

}  // namespace dialvane::testing
