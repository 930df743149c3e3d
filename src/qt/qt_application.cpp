// The application object on Qt.

#include "qt/qt_application.h"

#include <QCoreApplication>

#include "linux/own_program.h"
#include "linux/path_parts.h"

namespace dialvane {

std::string QtApplication::ExecutableFileName() {
    // Bytes as the system has them: a name in any encoding gives its own title.
    return FileNamePart(OwnProgramPath());
}

void QtApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

void QtApplication::ProcessMessages() {
    QCoreApplication::processEvents();
}

}  // namespace dialvane
