// The least a Qt program pays for the gauge's fixed sampling pace: a small
// window, a 100 ms timer that reads /proc/meminfo through a kept descriptor and
// lets pending events run, as every sampling tick does, and nothing else.
// bench/idle_cost.sh runs it beside the gauge (FLOOR=...) as a yardstick.
//
//   dialvane-tick-floor [INTERVAL_MS]     (default 100)

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int interval = argc > 1 ? std::atoi(argv[1]) : 100;
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    window.resize(150, 117);
    window.show();

    const int meminfo = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    QTimer timer;
    timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (meminfo >= 0 && ::pread(meminfo, buffer, sizeof buffer, 0) < 0) std::abort();
        QCoreApplication::processEvents();
    });
    timer.start(interval > 0 ? interval : 100);
    return app.exec();
}
