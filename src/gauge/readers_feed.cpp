// The dials for screen readers, and the once-a-second rule of announcements.

#include "gauge/readers_feed.h"

#include <cmath>

#include "gauge/scaled_geometry.h"
#include "platform/system_info.h"

namespace dialvane {

// Gives the platform each dial's figure and rectangle, then decides dial by dial whether a change
// is announced. The figures go over first, so the platform already holds the new one when told to
// announce it. What was last announced, and when, carries over between ticks.
Rect DialArea(DialId dial, int32_t format, int32_t units) {
    const std::size_t f = format == 0 ? 0 : 1;
    const Point hub = ScaleCentre(Dials[dial].geometry[f].hub, units);
    const int32_t reach = ScaleLength(int32_t(std::lround(Dials[dial].face[f].outer)), units);
    return {hub.X - reach, hub.Y - reach, hub.X + reach + 1, hub.Y + reach + 1};
}

void ReadersFeed::Tick(const PerDial<int32_t>& figures, int32_t format, int32_t units,
                       bool gaugeShown) {
    std::array<DialForReaders, DialCount> dials;
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        dials[dial] = {Dials[dial].readerName, figures[dial],
                       DialArea(DialId(dial), format, units)};
    }
    readers_.SetDials(dials);

    const uint32_t now = clock_.GetTickCount();
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        auto& last = announced_[dial];
        if (!last) {
            // Dated back by a full gap, so that a change at the very next tick need not wait.
            last = Announced{figures[dial], now - AnnouncementGapMs};
            continue;
        }
        // Unsigned: the tick count wraps.
        if (!gaugeShown || figures[dial] == last->figure || now - last->at < AnnouncementGapMs) {
            // The record stays untouched, so a change held back is compared again at the next
            // tick.
            continue;
        }
        last = Announced{figures[dial], now};
        readers_.AnnounceFigure(int(dial));
    }
}

}  // namespace dialvane
