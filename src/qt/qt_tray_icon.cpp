// The tray icon.

#include "qt/qt_tray_icon.h"

namespace dialvane {
namespace {

constexpr int TipLength = 127;

// After a change of the tray's owner: how often and for how long Qt's answer
// is asked again. Qt takes in a killed tray within a few milliseconds.
constexpr int RecheckMs = 50;
constexpr int Rechecks = 40;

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

QtTrayIcon::QtTrayIcon(const EventTarget& events, const QIcon& icon)
    : events_(events), trayWatch_(SystemTraySelection, [this](bool) {
          // From the event loop, not from inside the watch's event filter.
          rechecks_ = Rechecks;
          recheck_.start(0);
      }) {
    icon_.setIcon(icon);
    WatchTrayCalls();
    // No context menu is set: a right click comes here as Context.
    QObject::connect(
        &icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            const TrayMouse mouse = TrayMouseOf(reason);
            // The host's call comes just before its signal; a
            // click of the XEmbed tray has none.
            const std::optional<Point> said = TakeTrayCallPoint();
            clickPoint_ = said && screens_ ? TrayMenuPoint(*said, screens_()) : std::nullopt;
            events_.Send([mouse](Events& e) { e.OnTrayMouse(mouse); });
            clickPoint_.reset();
        });
    recheck_.setSingleShot(true);
    QObject::connect(&recheck_, &QTimer::timeout, [this] {
        Check();
        if (--rechecks_ > 0) recheck_.start(RecheckMs);
    });
}

void QtTrayIcon::AddTrayIcon(const std::string& tip) {
    icon_.setToolTip(QString::fromStdString(tip).left(TipLength));
    icon_.show();
    reported_ = TrayIconReachable();
}

void QtTrayIcon::RemoveTrayIcon() {
    recheck_.stop();
    icon_.hide();
}

bool QtTrayIcon::TrayIconReachable() {
    return QSystemTrayIcon::isSystemTrayAvailable() && icon_.isVisible();
}

void QtTrayIcon::Check() {
    const bool reachable = TrayIconReachable();
    if (reachable == reported_) return;
    reported_ = reachable;
    events_.Send([](Events& e) { e.OnTrayReachabilityChanged(); });
    // Settled: nothing more to wait for.
    rechecks_ = 0;
}

}  // namespace dialvane
