#pragma once
// The tray icon as a QSystemTrayIcon (StatusNotifierItem where a host
// listens, else the XEmbed system tray). Left click, right click and double
// click go to the core; the host never opens a menu of its own. When a
// system tray comes or goes, a change of reachability is reported too.

#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "platform/tray_icon.h"
#include "qt/event_target.h"
#include "qt/selection_owner_watch.h"
#include "qt/tray_click.h"

namespace dialvane {

class QtTrayIcon : public TrayIcon {
  public:
    QtTrayIcon(const EventTarget& events, const QIcon& icon);

    void AddTrayIcon(const std::string& tip) override;
    void RemoveTrayIcon() override;
    // A system tray is there and the icon is shown in it. A tray that appears
    // later gets the icon from Qt.
    bool TrayIconReachable() override;
    // Where a StatusNotifierItem host said the click now reported was, as a
    // place to open the menu at (TrayMenuPoint); nullopt for the XEmbed
    // tray, whose clicks come from the pointer's display.
    std::optional<Point> ClickPoint() override { return clickPoint_; }
    // The screens and their work areas, for placing a host's click point.
    void SetScreens(std::function<std::vector<ScreenArea>()> screens) {
        screens_ = std::move(screens);
    }

    QSystemTrayIcon& Icon() { return icon_; }

  private:
    // Reports a change of TrayIconReachable since the last report.
    void Check();

    const EventTarget& events_;
    QSystemTrayIcon icon_;
    bool reported_ = false;  // reachable at the last report
    std::function<std::vector<ScreenArea>()> screens_;
    std::optional<Point> clickPoint_;  // while a click is being reported
    // Qt learns that a killed tray is gone some X events after the watch
    // does: after a change its answer is asked again for a while.
    QTimer recheck_;
    int rechecks_ = 0;
    // The owner of the screen's system-tray selection: a tray panel that
    // starts or ends.
    SelectionOwnerWatch trayWatch_;
};

// The program's icon, compiled in.
QIcon ProgramIcon();

// The tray mouse event of a QSystemTrayIcon activation.
TrayMouse TrayMouseOf(QSystemTrayIcon::ActivationReason reason);

}  // namespace dialvane
