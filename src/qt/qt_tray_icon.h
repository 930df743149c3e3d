#pragma once
// The tray icon as a QSystemTrayIcon (StatusNotifierItem where a host
// listens, else the XEmbed system tray). Left click, right click and double
// click go to the core; the host never opens a menu of its own.

#include <QIcon>
#include <QSystemTrayIcon>

#include "event_target.h"
#include "platform/tray_icon.h"

namespace dialvane {

class QtTrayIcon : public TrayIcon {
  public:
    QtTrayIcon(const EventTarget& events, const QIcon& icon);

    void AddTrayIcon(const std::string& tip) override;
    void RemoveTrayIcon() override;
    // A system tray is there and the icon is shown in it. A tray that appears
    // later gets the icon from Qt.
    bool TrayIconReachable() override;

    QSystemTrayIcon& Icon() { return icon_; }

  private:
    QSystemTrayIcon icon_;
};

// The program's icon, compiled in.
QIcon ProgramIcon();

// The tray mouse event of a QSystemTrayIcon activation.
TrayMouse TrayMouseOf(QSystemTrayIcon::ActivationReason reason);

}  // namespace dialvane
