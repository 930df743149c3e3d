// The tray icon.

#include "qt_tray_icon.h"

namespace dialvane {
namespace {

constexpr int TipLength = 127;

}  // namespace

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/icons/dialvane.ico"));
}

TrayMouse TrayMouseOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        // The XEmbed tray reports presses: left as Trigger, right as Context.
        case QSystemTrayIcon::Trigger:
            return TrayMouse::LeftDown;
        case QSystemTrayIcon::Context:
            return TrayMouse::RightDown;
        case QSystemTrayIcon::DoubleClick:
            return TrayMouse::LeftDoubleClick;
        default:
            return TrayMouse::Other;
    }
}

QtTrayIcon::QtTrayIcon(const EventTarget& events, const QIcon& icon) {
    icon_.setIcon(icon);
    // No context menu is set: a right click comes here as Context.
    QObject::connect(&icon_, &QSystemTrayIcon::activated,
                     [&events](QSystemTrayIcon::ActivationReason reason) {
                         const TrayMouse mouse = TrayMouseOf(reason);
                         events.Send([mouse](Events& e) { e.OnTrayMouse(mouse); });
                     });
}

void QtTrayIcon::AddTrayIcon(const std::string& tip) {
    icon_.setToolTip(QString::fromStdString(tip).left(TipLength));
    icon_.show();
}

void QtTrayIcon::RemoveTrayIcon() {
    icon_.hide();
}

bool QtTrayIcon::TrayIconReachable() {
    return QSystemTrayIcon::isSystemTrayAvailable() && icon_.isVisible();
}

}  // namespace dialvane
