#pragma once
// What screen readers are told of the dials. At every sampling tick each
// dial's figure, exactly as the last frame drew it, and its rectangle go to
// the platform; a change of a figure is announced only when the figure
// differs from the one last announced, at most once a second per dial (the
// needles move ten times a second and faster, and readers must not be
// flooded), and never while the gauge is hidden. A change held back is
// announced at the first tick after its second has passed.

#include <array>
#include <cstdint>
#include <optional>

#include "gauge/dials.h"
#include "platform/screen_readers.h"

namespace dialvane {

class SystemInfo;

// At most one announcement per dial in this many milliseconds.
inline constexpr uint32_t AnnouncementGapMs = 1000;

// The rectangle of `dial` in the main window in format `format` at a scale
// of `units`: the square about its hub that holds the rim.
Rect DialArea(DialId dial, int32_t format, int32_t units);

class ReadersFeed {
  public:
    // `clock` gives the tick count in milliseconds (it wraps).
    ReadersFeed(ScreenReaders& readers, SystemInfo& clock) : readers_(readers), clock_(clock) {}

    // `figures` as drawn on the dials in format `format` at a scale of
    // `units`; `gaugeShown` whether the gauge is on the screen.
    void Tick(const PerDial<int32_t>& figures, int32_t format, int32_t units, bool gaugeShown);

  private:
    struct Announced {
        int32_t figure = 0;
        uint32_t at = 0;
    };
    ScreenReaders& readers_;
    SystemInfo& clock_;
    // Nothing before the first tick: its figures are what readers find
    // first, not news.
    PerDial<std::optional<Announced>> announced_{};
};

}  // namespace dialvane
