#pragma once
// Whether a compositing manager runs on the X screen: only then can a window
// be partly see-through. Watched by polling the owner of the selection
// _NET_WM_CM_S<screen>, which every compositing manager holds.

#include <QTimer>
#include <functional>
#include <string>

namespace dialvane {

class CompositorWatch {
  public:
    // `changed` is called with the new state whenever it changes; the state
    // at construction is only read. Off X11 nothing ever runs.
    explicit CompositorWatch(std::function<void(bool)> changed);
    bool Running() const { return running_; }

  private:
    std::function<void(bool)> changed_;
    QTimer timer_;
    bool running_ = false;
};

// The screen number of an X display name (":0" -> 0, "host:1.2" -> 2).
int ScreenNumber(const std::string& display);

}  // namespace dialvane
