// Message boxes with QMessageBox: modal, an OK button, timers go on.

#include "qt_dialogs.h"

#include <QMessageBox>

namespace dialvane {

void QtDialogs::ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace dialvane
