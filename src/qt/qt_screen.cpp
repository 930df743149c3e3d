// Screen figures and the pointer.

#include "qt/qt_screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>

#include "linux/display_scale.h"
#include "qt/x_resources.h"

namespace dialvane {
namespace {

// Finds the screen a window belongs to and derives its work area and scale from it. Qt's
// rectangles are first converted so that right and bottom lie just outside; the window is then
// matched by overlap, or by distance when it overlaps no screen. The index found is used on Qt's
// own list, so the rectangles must keep that list's order.
int64_t Overlap(const Rect& a, const Rect& b) {
    const Rect both = Intersection(a, b);
    const int64_t w = both.Width(), h = both.Height();
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between two rectangles; 0 when they touch or overlap.
int64_t Gap(const Rect& a, const Rect& b) {
    // At most one difference per axis is positive: with a from 0 to 100 and b from 130 to 200, dx
    // is 30. Widening to 64 bits comes before the subtraction, so far-apart edges cannot overflow
    // int.
    const int64_t dx = std::max<int64_t>({0, int64_t(b.Left) - a.Right, int64_t(a.Left) - b.Right});
    const int64_t dy = std::max<int64_t>({0, int64_t(b.Top) - a.Bottom, int64_t(a.Top) - b.Bottom});
    return dx * dx + dy * dy;
}

}  // namespace

Rect ToRect(const QRect& r) {
    // QRect::right() is left + width - 1, so the edges come from the sizes: left 0 and width 1920
    // give 1920, not 1919.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int ScreenHolding(const Rect& window, const std::vector<Rect>& screens) {
    int best = -1;
    int64_t bestOverlap = 0;
    for (int i = 0; i < int(screens.size()); ++i) {
        const int64_t overlap = Overlap(window, screens[std::size_t(i)]);
        // Strictly greater: the earlier screen wins a tie, and a screen with no overlap is left to
        // the distance search below.
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    if (best >= 0) return best;
    int64_t bestGap = INT64_MAX;
    for (int i = 0; i < int(screens.size()); ++i) {
        const int64_t gap = Gap(window, screens[std::size_t(i)]);
        if (gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

Rect QtScreen::WorkAreaOfScreen(const QScreen& screen) {
    const Rect available = ToRect(screen.availableGeometry());
    const std::vector<Rect>& workspaces = sway_.Rects();
    if (workspaces.empty()) return available;
    // When no workspace yields an area for this screen, Qt's available geometry stands.
    return WorkAreaOn(available, workspaces).value_or(available);
}

std::vector<ScreenArea> QtScreen::ScreenAreas() {
    std::vector<ScreenArea> areas;
    for (const QScreen* s : QGuiApplication::screens()) {
        areas.push_back({ToRect(s->geometry()), WorkAreaOfScreen(*s)});
    }
    return areas;
}

Rect QtScreen::PrimaryWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? WorkAreaOfScreen(*screen) : Rect{};
}

Point QtScreen::CursorPos() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

double QtScreen::ScaleOf(const Rect& window) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<Rect> areas;
    for (const QScreen* s : screens) areas.push_back(ToRect(s->geometry()));
    const int i = ScreenHolding(window, areas);
    // Read afresh each time: the database changes when someone runs xrdb.
    const DesktopScaleTexts texts = {XResourceDatabase(),
                                     qEnvironmentVariable("QT_SCALE_FACTOR").toStdString(),
                                     qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").toStdString()};
    // With no screens, i is -1 and the name is empty; the short-circuit keeps the list from being
    // indexed with -1.
    return DisplayScale(texts, i < 0 ? "" : screens[i]->name().toStdString(), i);
}

Rect QtScreen::WorkAreaOf(const Rect& window) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<Rect> areas;
    for (const QScreen* s : screens) areas.push_back(ToRect(s->geometry()));
    const int i = ScreenHolding(window, areas);
    if (i < 0) return {};
    return WorkAreaOfScreen(*screens[i]);
}

}  // namespace dialvane
