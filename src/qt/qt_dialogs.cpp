// Message boxes with QMessageBox: modal, an OK button, timers go on, and
// never a task-bar button of their own (the gauge has none either).

#include "qt/qt_dialogs.h"

#include <QMessageBox>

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

}  // namespace

void QtDialogs::ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) {
    OffTaskbarMessageBox box(
        icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
        QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace dialvane
