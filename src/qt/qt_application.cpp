// The application object on Qt.

#include "qt/qt_application.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace dialvane {

std::string QtApplication::ExecutableFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

void QtApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

void QtApplication::ProcessMessages() {
    QCoreApplication::processEvents();
}

}  // namespace dialvane
