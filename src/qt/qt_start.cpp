// Qt started for the gauge, with the user's environment kept for others.

#include "qt/qt_start.h"

#include <array>

#include "linux/environment_aside.h"

namespace dialvane {

std::unique_ptr<QApplication> StartQt(int& argc, char** argv, const QByteArray& platform) {
    std::array<EnvironmentAside, 4> aside = {{
        {"QT_QPA_PLATFORM", platform.toStdString()},
        {"QT_ENABLE_HIGHDPI_SCALING", "0"},
        {"QT_SCALE_FACTOR", std::nullopt},
        {"QT_SCREEN_SCALE_FACTORS", std::nullopt},
    }};
    auto application = std::make_unique<QApplication>(argc, argv);
    for (EnvironmentAside& variable : aside) variable.Restore();
    return application;
}

}  // namespace dialvane
