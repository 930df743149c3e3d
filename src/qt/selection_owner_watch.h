#pragma once
// Whether an X selection has an owner. Desktop services announce themselves
// by owning a selection of the screen: every compositing manager owns
// _NET_WM_CM_S<screen> (only then can a window be partly see-through), every
// system tray _NET_SYSTEM_TRAY_S<screen>. The X server reports each change of
// the owner (XFixes), so nothing runs while the owner stays the same. Without
// XFixes the owner is polled instead.

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

namespace dialvane {

class SelectionOwnerWatch : public QAbstractNativeEventFilter {
  public:
    // Watches the selection named `prefix` followed by the screen number of
    // the display. `changed` is called with the new state whenever it
    // changes; the state at construction is only read. Off X11 nothing is
    // ever owned.
    SelectionOwnerWatch(const std::string& prefix, std::function<void(bool)> changed);
    ~SelectionOwnerWatch() override;
    SelectionOwnerWatch(const SelectionOwnerWatch&) = delete;
    SelectionOwnerWatch& operator=(const SelectionOwnerWatch&) = delete;

    bool Owned() const { return owned_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void Set(bool owned);

    std::function<void(bool)> changed_;
    QTimer poll_;
    uint32_t selection_ = 0;   // the selection's atom; 0 off X11
    uint8_t notifyEvent_ = 0;  // XFixes' selection-notify event code; 0 without XFixes
    bool filtering_ = false;
    bool owned_ = false;
};

// The selection prefixes of the services watched.
inline constexpr const char* CompositorSelection = "_NET_WM_CM_S";
inline constexpr const char* SystemTraySelection = "_NET_SYSTEM_TRAY_S";

// The screen number of an X display name (":0" -> 0, "host:1.2" -> 2).
int ScreenNumber(const std::string& display);

}  // namespace dialvane
