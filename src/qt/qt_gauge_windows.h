#pragma once
// The gauge's eight windows on X11: the dial and seven shadow rings.
// Shadows never take input and stay below the dial; without a compositing
// manager they cannot be see-through, so they wait hidden until one runs.
// Windows made while a compositor runs carry alpha; under a window manager
// that ignores requested places (XWayland on wlroots) they are unmanaged, and
// where the compositor ignores the opacity property their pixels carry it.

#include <QTimer>
#include <array>
#include <memory>

#include "platform/gauge_windows.h"
#include "qt/event_target.h"
#include "qt/gauge_window.h"
#include "qt/selection_owner_watch.h"
#include "qt/x11_window_state.h"

namespace dialvane {

class QtGaugeWindows : public GaugeWindows {
  public:
    // Makes the dial window, hidden. Needs a QApplication.
    explicit QtGaugeWindows(const EventTarget& events);

    // The dial window, or a shadow once created (else null).
    GaugeWindow* Window(WindowId window) const;
    GaugeWindow& Dial() const { return *windows_[MainWindow]; }
    // Shows the shadows the core wants shown when true, hides them all when
    // false. The compositor watch calls it; tests may too.
    void SetCompositorRunning(bool running);

    void CreateShadowWindow(WindowId window, const std::string& name) override;
    Point WindowPos(WindowId window) override;
    void MoveWindow(WindowId window, int left, int top) override;
    // The server gets the moves of all shown windows as one batch; then Qt
    // learns the new places.
    void MoveWindows(std::span<const WindowPlace> places) override;
    void ResizeWindow(WindowId window, int width, int height) override;
    // The alpha as the window has it, for checking from outside; the fades
    // keep their own.
    uint8_t WindowAlpha(WindowId window);
    void SetWindowAlpha(WindowId window, uint8_t alpha) override;
    void SetWindowTopmost(WindowId window, bool topmost) override;
    // For a shadow: what the core asked for, shown or not.
    bool WindowVisible(WindowId window) override;
    void SetWindowVisible(WindowId window, bool visible) override;
    void BringToForeground(WindowId window) override;
    void SetWindowPicture(WindowId window, const PixelBuffer& picture) override;
    void SetDialVisible(bool visible) override;
    void SetDialCursor(CursorShape cursor) override;

  private:
    static constexpr int Count = 1 + ShadowCount;

    GaugeWindow& At(WindowId window);
    // Every screen together, where a spread dial lies.
    static QRect DesktopArea();
    void ApplyVisibility(WindowId window);
    // Puts the dial back above its shadows, and on sway maps it anew.
    void RaiseDial();
    // The dial above its shadows: raised, or where a raise may be turned
    // down, each mapped shadow put right below it.
    void KeepDialAboveShadows();
    template <typename Call>
    void ForEachShownShadow(Call&& call);
    // To the front of the other windows, for a direct action of the person.
    void Raise(GaugeWindow& window);
    void MapDialAgain();
    void SendMovesTogether(std::span<const WindowPlace> places);

    const EventTarget& events_;
    std::array<std::unique_ptr<GaugeWindow>, Count> windows_;
    std::array<bool, Count> wanted_{};  // visibility the core asked for
    bool compositor_ = false;
    // Declared after the windows: its first poll may come only when they exist.
    SelectionOwnerWatch watch_;
    // Fixed when the dial is made, for every window alike: a window's visual
    // and management cannot change without making it anew.
    const WindowManagerQuirks quirks_;
    const GaugeWindow::Pixels pixels_;
    const GaugeWindow::Management management_;
    const GaugeWindow::Activation activation_;
    // Unmanaged only: the dial's new map waits for the shadows' first frames.
    QTimer remap_;
};

}  // namespace dialvane
