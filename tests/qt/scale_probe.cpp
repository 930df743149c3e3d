// The display scale as the gauge reads it, for the desktop tests. Starts Qt
// as the gauge does and shows a window of the small gauge's size at X,Y.
// Prints first the environment that the programs it starts would get:
//   env QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
// ("-" for one that is unset), then a line
//   scale S dpr D
// (S: QtScreen::ScaleOf of the window; D: Qt's device pixel ratio of the
// window) at start and again after each change the scale watch tells.
//
//   scale_probe X Y

#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "qt/qt_screen.h"
#include "qt/qt_start.h"
#include "qt/scale_watch.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const auto application = dialvane::StartQt(argc, argv, "xcb");
    dialvane::QtScreen screen;
    QWidget window;
    window.setWindowTitle(QStringLiteral("scale probe"));
    window.setGeometry(x, y, 150, 117);
    std::printf("env");
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"}) {
        const char* value = std::getenv(name);
        std::printf(" %s", value ? value : "-");
    }
    std::printf("\n");
    const auto report = [&] {
        const QRect g = window.geometry();
        std::printf("scale %g dpr %g\n",
                    screen.ScaleOf({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}),
                    window.devicePixelRatioF());
        std::fflush(stdout);
    };
    dialvane::ScaleWatch watch(report);
    watch.Follow(&window);
    window.show();
    report();
    return QApplication::exec();
}
