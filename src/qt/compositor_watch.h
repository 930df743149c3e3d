#pragma once
// Whether a compositing manager runs on the X screen: only then can a window
// be partly see-through. Every compositing manager owns the selection
// _NET_WM_CM_S<screen>; the X server reports each change of its owner
// (XFixes), so nothing runs while the owner stays the same. Without XFixes
// the owner is polled instead.

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

namespace dialvane {

class CompositorWatch : public QAbstractNativeEventFilter {
  public:
    // `changed` is called with the new state whenever it changes; the state
    // at construction is only read. Off X11 nothing ever runs.
    explicit CompositorWatch(std::function<void(bool)> changed);
    ~CompositorWatch() override;
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

    bool Running() const { return running_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void Set(bool running);

    std::function<void(bool)> changed_;
    QTimer poll_;
    uint32_t selection_ = 0;   // the selection's atom; 0 off X11
    uint8_t notifyEvent_ = 0;  // XFixes' selection-notify event code; 0 without XFixes
    bool filtering_ = false;
    bool running_ = false;
};

// The screen number of an X display name (":0" -> 0, "host:1.2" -> 2).
int ScreenNumber(const std::string& display);

}  // namespace dialvane
