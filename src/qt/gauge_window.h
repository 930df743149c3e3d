#pragma once
// A borderless, see-through gauge window: it shows one picture at its
// top-left corner, its shape is the picture's non-black pixels and one
// opacity applies to the whole window.

#include <QWidget>
#include <functional>
#include <vector>

#include "qt/shape_mask.h"
#include "types/pixmap.h"

namespace dialvane {

class GaugeWindow : public QWidget {
  public:
    // The dial takes the mouse; a shadow lets every click through to what
    // lies below it.
    enum class Input { Mouse, PassThrough };
    explicit GaugeWindow(Input input = Input::Mouse);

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

    void SetPicture(const TPixmap& picture);
    // Hidden, the picture neither shows nor keeps any part of the window solid.
    void SetPictureVisible(bool visible);
    void SetAlpha(uint8_t alpha);
    // Above other windows or not, in place: the window is never made anew.
    void SetTopmost(bool topmost);
    bool Topmost() const { return topmost_; }

    // Every map carries the states that keep the window off the task bar.
    void setVisible(bool visible) override;

    const TPixmap& Picture() const { return picture_; }
    bool PictureVisible() const { return pictureVisible_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ApplyShape();

    TPixmap picture_;
    ShapeMask mask_;
    std::vector<int> bands_;  // the picture's rows drawn in one go, as ShapeMask::Bands
    bool pictureVisible_ = true;
    bool topmost_ = false;
    Qt::MouseButtons held_;  // pressed on this window and not yet released
    std::function<void(Qt::MouseButton, bool, QPoint)> mouseHandler_;
    std::function<void()> mouseLostHandler_;
};

}  // namespace dialvane
