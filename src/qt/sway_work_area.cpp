// Sway's workspaces as the work area.

#include "qt/sway_work_area.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "linux/sway_ipc.h"
#include "qt/qt_screen.h"

namespace dialvane {
namespace {

// Long enough for a busy sway, short enough not to be felt when it hangs.
constexpr std::chrono::milliseconds AnswerWithin{150};
// A bar that comes or goes is seen within this.
constexpr std::chrono::milliseconds AskedAgainAfter{1000};

}  // namespace

std::vector<Rect> VisibleWorkspaceRects(std::string_view reply) {
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reply.data(), qsizetype(reply.size())));
    std::vector<Rect> rects;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject workspace = value.toObject();
        if (!workspace.value(QStringLiteral("visible")).toBool()) continue;
        const QJsonObject rect = workspace.value(QStringLiteral("rect")).toObject();
        const QJsonValue x = rect.value(QStringLiteral("x")), y = rect.value(QStringLiteral("y"));
        const QJsonValue w = rect.value(QStringLiteral("width"));
        const QJsonValue h = rect.value(QStringLiteral("height"));
        if (!x.isDouble() || !y.isDouble() || !w.isDouble() || !h.isDouble()) continue;
        // Sway's numbers are whole; anything out of a screen's range is no place.
        constexpr double Far = 1 << 24;
        const double values[] = {x.toDouble(), y.toDouble(), w.toDouble(), h.toDouble()};
        if (std::any_of(std::begin(values), std::end(values),
                        [](double v) { return v < -Far || v > Far || v != std::trunc(v); })) {
            continue;
        }
        if (w.toInt() <= 0 || h.toInt() <= 0) continue;
        rects.push_back({x.toInt(), y.toInt(), x.toInt() + w.toInt(), y.toInt() + h.toInt()});
    }
    return rects;
}

std::optional<Rect> WorkAreaOn(const Rect& screen, const std::vector<Rect>& rects) {
    // The rect that holds most of the screen; it may merely be the nearest.
    const int i = ScreenHolding(screen, rects);
    if (i < 0) return std::nullopt;
    const Rect part = Intersection(screen, rects[std::size_t(i)]);
    if (part.Width() <= 0 || part.Height() <= 0) return std::nullopt;
    return part;
}

SwayWorkAreas::SwayWorkAreas() {
    if (const char* path = std::getenv("SWAYSOCK")) socketPath_ = path;
}

const std::vector<Rect>& SwayWorkAreas::Rects() {
    if (socketPath_.empty()) return rects_;
    const auto now = std::chrono::steady_clock::now();
    if (askedAt_ && now - *askedAt_ < AskedAgainAfter) return rects_;
    askedAt_ = now;
    const auto reply = AskSway(socketPath_, SwayGetWorkspaces, {}, AnswerWithin);
    rects_ = reply ? VisibleWorkspaceRects(*reply) : std::vector<Rect>{};
    return rects_;
}

}  // namespace dialvane
