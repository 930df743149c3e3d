#pragma once
// The dials for screen readers on Linux. Qt's accessibility bridge (AT-SPI)
// finds the dial window, named by its title, with one read-only progress bar
// per dial standing on the dial. Qt makes accessible objects only while a
// bridge is active; the dial window's comes from a factory then, and until
// then keeping the dials is all that happens.

#include <QAccessible>
#include <span>
#include <vector>

#include "platform/screen_readers.h"

class QObject;

namespace dialvane {

class GaugeWindow;

class QtScreenReaders : public ScreenReaders {
  public:
    // Whether a reader listens, and where events for readers go: Qt's own
    // bridge, or a test's.
    using Listening = bool (*)();
    using Deliver = void (*)(QAccessibleEvent*);
    explicit QtScreenReaders(Listening listening = &QAccessible::isActive,
                             Deliver deliver = &QAccessible::updateAccessibility);
    ~QtScreenReaders() override;
    QtScreenReaders(const QtScreenReaders&) = delete;
    QtScreenReaders& operator=(const QtScreenReaders&) = delete;

    // The dials stand on `window` from now on; null: on no window.
    void Follow(GaugeWindow* window) { window_ = window; }

    void SetDials(std::span<const DialForReaders> dials) override;
    void AnnounceFigure(int index) override;

    // The readers whose dials stand on `window`, or null.
    static const QtScreenReaders* Of(const QObject* window);
    std::span<const DialForReaders> Dials() const { return dials_; }

  private:
    const Listening listening_;
    const Deliver deliver_;
    GaugeWindow* window_ = nullptr;
    std::vector<DialForReaders> dials_;
};

}  // namespace dialvane
