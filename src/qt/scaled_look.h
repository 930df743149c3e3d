#pragma once
// Menus and message boxes at the scale the gauge is drawn at. Qt sizes its
// fonts and widgets by the desktop's dpi as it was when the program started
// (Xft.dpi, read once) and knows nothing of QT_SCALE_FACTOR, which the gauge
// keeps away from it; the gauge follows both and every later change. Here
// the application's font and its style's sizes are scaled by the difference.

#include <QFont>
#include <QString>

namespace dialvane {

class ScaledLook {
  public:
    // Needs a QApplication; notes its font, style and the scale it started at.
    ScaledLook();

    // Scales menus and boxes shown from now on to `scale` (device pixels per
    // pixel at 100 %), as the gauge is drawn.
    void Follow(double scale);

  private:
    QFont font_;
    QString style_;
    double started_ = 1;  // the scale Qt draws its widgets at by itself
    double applied_ = 1;  // the factor in force on top of that
};

}  // namespace dialvane
