#pragma once
// The work area as sway gives it. XWayland tells X clients nothing of the
// room that bars (waybar) keep for themselves on sway: there is no
// _NET_WORKAREA, so Qt's available geometry is the whole screen. Sway's
// workspaces know it: a workspace's rect is its output less the bars'
// exclusive zones. Sway's logical coordinates are taken as XWayland's X
// coordinates, which holds where XWayland sizes its screens in logical
// pixels (every output at scale 1, and sway's scaled outputs too).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "types/point.h"

namespace dialvane {

// The rects of the visible workspaces in sway's GET_WORKSPACES reply, one
// per output; empty for a reply that is no workspace list.
std::vector<Rect> VisibleWorkspaceRects(std::string_view reply);

// What of `screen` a workspace of `rects` leaves usable: the part of the
// screen inside the rect that overlaps it most; nullopt where none does.
std::optional<Rect> WorkAreaOn(const Rect& screen, const std::vector<Rect>& rects);

// Sway's visible workspace rects, asked for at most once a second (the work
// area is read at every step of a drag) and within a short deadline.
class SwayWorkAreas {
  public:
    // The socket in SWAYSOCK, when the session is sway's.
    SwayWorkAreas();
    explicit SwayWorkAreas(std::string socketPath) : socketPath_(std::move(socketPath)) {}

    // Empty off sway and while sway does not answer.
    const std::vector<Rect>& Rects();

  private:
    std::string socketPath_;
    std::vector<Rect> rects_;
    std::optional<std::chrono::steady_clock::time_point> askedAt_;
};

}  // namespace dialvane
