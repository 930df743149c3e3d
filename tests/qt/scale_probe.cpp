// The display scale as the gauge reads it, for the desktop tests. Starts Qt
// as the gauge does and shows a window of the small gauge's size at X,Y;
// then prints a line
//   scale S dpr D env E
// (S: QtScreen::ScaleOf of the window; D: Qt's device pixel ratio of the
// window; E: QT_SCALE_FACTOR as the programs it would start see it, "-"
// when unset) at start and again after each change the scale watch tells.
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
    const auto report = [&] {
        const QRect g = window.geometry();
        const char* env = std::getenv("QT_SCALE_FACTOR");
        std::printf("scale %g dpr %g env %s\n",
                    screen.ScaleOf({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}),
                    window.devicePixelRatioF(), env ? env : "-");
        std::fflush(stdout);
    };
    dialvane::ScaleWatch watch(report);
    watch.Follow(&window);
    window.show();
    report();
    return QApplication::exec();
}
