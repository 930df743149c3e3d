#pragma once
// A borderless, see-through gauge window: it shows one picture at its
// top-left corner, its shape is the picture's non-black pixels and one
// opacity applies to the whole window. Where a compositor draws the screen
// the window may also carry alpha, transparent outside the shape, for
// compositors that draw a window's whole rectangle whatever its shape.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "qt/shape_mask.h"
#include "types/pixmap.h"

namespace dialvane {

class GaugeWindow : public QWidget {
  public:
    // The dial takes the mouse; a shadow lets every click through to what
    // lies below it.
    enum class Input { Mouse, PassThrough };
    // Opaque: black outside the shape, which alone cuts the window out.
    // Alpha: a 32-bit window, fully transparent outside the shape; only a
    // compositor blends it, so only ask for it while one runs.
    // AlphaTimesOpacity: the same, with the window's opacity also in each
    // pixel's alpha, for compositors that ignore the opacity property.
    enum class Pixels { Opaque, Alpha, AlphaTimesOpacity };
    // Utility: a tool window that the window manager maps and stacks and
    // keeps off the task bar. Normal: the same typed as a normal window, for
    // window managers that hide the tool windows of inactive programs.
    // Unmanaged (override-redirect): it stands exactly where it asks, for
    // window managers that place managed windows as they like; the task bar
    // never sees it, and it stays above managed windows.
    enum class Management { Utility, Normal, Unmanaged };
    // Quiet: mapped with a user time of 0, Qt's way to show a window without
    // activating it. EventTime: with the time of the program's last event,
    // for window managers that mark a quietly mapped window as demanding
    // attention; the window offers neither the input hint nor WM_TAKE_FOCUS,
    // so the window manager still never gives it the focus.
    enum class Activation { Quiet, EventTime };
    explicit GaugeWindow(Input input = Input::Mouse, Pixels pixels = Pixels::Opaque,
                         Management management = Management::Utility,
                         Activation activation = Activation::Quiet);

    // Press (true) and release (false) of a mouse button over the shape, and
    // where on the screen the pointer was when it happened. Qt keeps the
    // mouse grabbed from a press to its release.
    void SetMouseHandler(std::function<void(Qt::MouseButton, bool, QPoint)> handler) {
        mouseHandler_ = std::move(handler);
    }
    // The window lost the mouse while a button pressed on it was held: a
    // modal window blocks it, another widget took the grab, or it was
    // hidden. No release of that press will come.
    void SetMouseLostHandler(std::function<void()> handler) {
        mouseLostHandler_ = std::move(handler);
    }

    void SetPicture(const PixelBuffer& picture);
    // Hidden, the picture neither shows nor keeps any part of the window solid.
    void SetPictureVisible(bool visible);
    void SetAlpha(uint8_t alpha);
    // Above other windows or not, in place: the window is never made anew.
    void SetTopmost(bool topmost);
    bool Topmost() const { return topmost_; }

    // Every map carries the states that keep the window off the task bar.
    void setVisible(bool visible) override;

    // Where the picture stands and how large it is: the window's own place
    // and size, also while it is spread.
    QPoint Place() const { return spread_ ? place_.topLeft() : pos(); }
    QRect PlaceAndSize() const { return spread_ ? place_ : geometry(); }
    void MoveTo(QPoint topLeft);
    void ResizeTo(QSize size);
    // Spread: the window covers `area` (the whole desktop) with the picture
    // where it stood, transparent and shaped as before. XWayland hears the
    // pointer only over its windows and takes a button for released when
    // the pointer comes onto another of them; a compositor that keeps no
    // grab for unmanaged windows (sway) lets a brisk drag run off the dial,
    // so the dial spreads under the pointer for the drag.
    void Spread(const QRect& area);
    // Back to the picture's own place and size.
    void Gather();
    bool Spreading() const { return spread_.has_value(); }

    const PixelBuffer& Picture() const { return picture_; }
    // The screen point `global` is on the window's shape, where it takes the mouse.
    bool Covers(QPoint global) const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ApplyShape();
    // With alpha: the picture with its black pixels transparent and every
    // other pixel opaque, or as opaque as the window where the pixels carry
    // its opacity (the picture's fourth byte is no alpha).
    void UpdateAlphaFrame();

    PixelBuffer picture_;
    QImage alphaFrame_;  // with alpha only
    ShapeMask mask_;
    std::vector<int> bands_;  // the picture's rows drawn in one go, as ShapeMask::Bands
    const Pixels pixels_;
    const Management management_;
    const Activation activation_;
    // Where the picture stands within the spread window.
    QPoint Offset() const { return spread_ ? place_.topLeft() - spread_->topLeft() : QPoint(); }

    std::optional<QRect> spread_;  // the area covered while spread
    QRect place_;                  // the picture's place while spread
    bool pictureVisible_ = true;
    bool topmost_ = false;
    Qt::MouseButtons held_;  // pressed on this window and not yet released
    std::function<void(Qt::MouseButton, bool, QPoint)> mouseHandler_;
    std::function<void()> mouseLostHandler_;
};

}  // namespace dialvane
