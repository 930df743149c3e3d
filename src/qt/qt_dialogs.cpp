// Message boxes with QMessageBox: modal, an OK button, timers go on, and
// never a task-bar button of their own (the gauge has none either).

#include "qt/qt_dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>

#include "qt/x11_window_state.h"

namespace dialvane {
namespace {

class OffTaskbarMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        // Sent before the native window is mapped.
        SetOffTaskbarState(*this, false);
        QMessageBox::showEvent(event);
    }
};

// The style's standard icon may come in one small size only (32 pixels),
// which Qt shows as it is at any scale: drawn up to the size the style asks.
// The box keeps its kind of icon (a warning) for those who do not see it.
void SizeIconToStyle(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    if (!label) return;
    QStyle* style = box.style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    QPixmap pixmap =
        style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &box).pixmap(side, side);
    if (pixmap.isNull()) return;
    if (pixmap.width() < side) {
        pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    label->setPixmap(pixmap);
}

}  // namespace

void QtDialogs::ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) {
    if (before_) before_();
    OffTaskbarMessageBox box(
        icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
        QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok);
    if (icon == MessageIcon::Warning) SizeIconToStyle(box);
    box.exec();
}

}  // namespace dialvane
