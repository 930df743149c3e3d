#pragma once
// Starts Qt for the gauge. The gauge places and draws itself in device
// pixels at the scale the desktop announces (QtScreen::ScaleOf), so Qt must
// not scale its windows: its own scaling is off, and QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS, which Qt applies to every window even then, are
// kept from it while it starts (it reads them only then). The programs the
// gauge starts get the user's values of these and of QT_QPA_PLATFORM back.

#include <QApplication>
#include <QByteArray>
#include <memory>

namespace dialvane {

// The application on the Qt platform `platform`; `argc` must outlive it.
std::unique_ptr<QApplication> StartQt(int& argc, char** argv, const QByteArray& platform);

}  // namespace dialvane
