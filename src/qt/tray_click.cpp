// The tray's click point, from the host's calls.

#include "qt/tray_click.h"

#include <QDBusMessage>
#include <QVariant>
#include <algorithm>
#include <mutex>
#include <utility>

// QtDBus's hook for incoming method calls: exported by the library, run in
// the main thread before the call is handled.
extern void qDBusAddSpyHook(void (*hook)(const QDBusMessage&));

namespace dialvane {
namespace {

std::optional<Point>& LastCallPoint() {
    static std::optional<Point> point;
    return point;
}

void Spy(const QDBusMessage& message) {
    if (message.interface() != QLatin1String("org.kde.StatusNotifierItem")) return;
    const QString member = message.member();
    if (member != QLatin1String("Activate") && member != QLatin1String("SecondaryActivate") &&
        member != QLatin1String("ContextMenu")) {
        return;
    }
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2 || arguments[0].typeId() != QMetaType::Int ||
        arguments[1].typeId() != QMetaType::Int) {
        return;
    }
    LastCallPoint() = Point{arguments[0].toInt(), arguments[1].toInt()};
}

bool Inside(Point p, const Rect& r) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// The panels' thickest side on a screen: how far into it a panel reaches.
int PanelThickness(const ScreenArea& s) {
    return std::max({s.work.Left - s.screen.Left, s.work.Top - s.screen.Top,
                     s.screen.Right - s.work.Right, s.screen.Bottom - s.work.Bottom});
}

}  // namespace

void WatchTrayCalls() {
    static std::once_flag once;
    std::call_once(once, [] { qDBusAddSpyHook(&Spy); });
}

std::optional<Point> TakeTrayCallPoint() {
    return std::exchange(LastCallPoint(), std::nullopt);
}

std::optional<Point> TrayMenuPoint(Point said, const std::vector<ScreenArea>& screens) {
    for (const ScreenArea& s : screens) {
        if (!Inside(said, s.screen) || Inside(said, s.work)) continue;
        // A point within a panel's thickness of the screen's top-left corner
        // is taken for one on the icon itself: a tray there is rare.
        const int thickness = PanelThickness(s);
        const bool onIcon = said.X - s.screen.Left < thickness && said.Y - s.screen.Top < thickness;
        if (!onIcon) return said;
    }
    for (const ScreenArea& s : screens) {
        if (PanelThickness(s) <= 0) continue;
        const Rect& w = s.work;
        // The side with the thickest panel; the menu opens away from it.
        if (s.screen.Bottom - w.Bottom == PanelThickness(s))
            return Point{w.Right - 1, w.Bottom - 1};
        if (w.Left - s.screen.Left == PanelThickness(s)) return Point{w.Left, w.Top};
        return Point{w.Right - 1, w.Top};
    }
    return std::nullopt;
}

}  // namespace dialvane
