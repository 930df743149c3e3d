// The application's font and a proxy of its style, scaled together.

#include "qt/scaled_look.h"

#include <QApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <cmath>

namespace dialvane {
namespace {

// The style Qt chose, with each size it gives multiplied. Sizes that mean
// "ask elsewhere" (zero or negative) stay as they are.
class ScaledStyle : public QProxyStyle {
  public:
    ScaledStyle(const QString& base, double factor) : QProxyStyle(base), factor_(factor) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        return size > 0 ? std::max(1, int(std::lround(size * factor_))) : size;
    }

    // What the style adds around a content (a menu entry's margins and
    // columns, a button's bevel); the content is sized by the font already.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (!contents.isValid() || !size.isValid()) return size;
        return contents + (size - contents) * factor_;
    }

  private:
    double factor_;
};

// The dpi at which Qt sizes fonts and widgets by itself, against 96.
double QtOwnScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

}  // namespace

ScaledLook::ScaledLook()
    : font_(QApplication::font()), style_(QApplication::style()->name()), started_(QtOwnScale()) {}

void ScaledLook::Follow(double scale) {
    const double factor = started_ > 0 && scale > 0 ? scale / started_ : 1.0;
    if (std::abs(factor - applied_) < 0.01) return;
    applied_ = factor;
    QFont font = font_;
    if (font_.pointSizeF() > 0) {
        font.setPointSizeF(font_.pointSizeF() * factor);
    } else if (font_.pixelSize() > 0) {
        font.setPixelSize(std::max(1, int(std::lround(font_.pixelSize() * factor))));
    }
    // The style first: the font change then lays menus out with its sizes.
    QApplication::setStyle(std::abs(factor - 1) < 0.01 ? QStyleFactory::create(style_)
                                                       : new ScaledStyle(style_, factor));
    QApplication::setFont(font);
}

}  // namespace dialvane
