#pragma once
// A borderless, see-through gauge window: it shows one picture at its
// top-left corner, its shape is the picture's non-black pixels and one
// opacity applies to the whole window.

#include <QWidget>

#include "types/pixmap.h"
#include "shape_mask.h"

namespace dialvane {

class GaugeWindow : public QWidget {
  public:
    GaugeWindow();

    void SetPicture(const TPixmap& picture);
    // Hidden, the picture neither shows nor keeps any part of the window solid.
    void SetPictureVisible(bool visible);
    void SetAlpha(uint8_t alpha);
    void SetTopmost(bool topmost);

    const TPixmap& Picture() const { return picture_; }
    bool PictureVisible() const { return pictureVisible_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void ApplyShape();

    TPixmap picture_;
    ShapeMask mask_;
    bool pictureVisible_ = true;
};

}  // namespace dialvane
