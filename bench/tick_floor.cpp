// The least a Qt program pays for the work the gauge cannot leave out: a small
// window showing two figures, a 100 ms timer that reads /proc/meminfo through a
// kept descriptor and lets pending events run, as every sampling tick does, and
// a 1 s timer that reads the processor load from /proc/stat. The figures are
// painted again only when one of them changes. bench/idle_cost.sh runs it
// beside the gauge (FLOOR=...) as a yardstick.
//
// With "walk" the 1 s tick also lists /proc and reads every process's stat
// file, through descriptors kept between ticks as the gauge keeps them: the
// kernel's part of the once-a-second process snapshot, without its accounting.
//
//   dialvane-tick-floor [INTERVAL_MS [walk]]   (default 100; the /proc/stat tick stays at 1 s)

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// Reads the start of a /proc file again from offset 0.
int ReadAgain(int fd, char* buffer, std::size_t size) {
    if (fd < 0) return 0;
    const ssize_t n = ::pread(fd, buffer, size - 1, 0);
    if (n < 0) std::abort();
    buffer[n] = '\0';
    return int(n);
}

// The figure after `key` in /proc/meminfo, in kB.
long long MeminfoField(const char* text, const char* key) {
    const char* at = std::strstr(text, key);
    return at ? std::atoll(at + std::strlen(key)) : 0;
}

// The stat files of the listed processes, kept open from one walk to the next.
class ProcWalk {
  public:
    void Walk() {
        DIR* proc = ::opendir("/proc");
        if (!proc) return;
        ++pass_;
        char buffer[1024];
        while (const dirent* entry = ::readdir(proc)) {
            const int pid = std::atoi(entry->d_name);
            if (pid <= 0) continue;
            auto it = files_.find(pid);
            if (it == files_.end()) {
                char path[64];
                std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
                const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
                if (fd < 0) continue;
                it = files_.emplace(pid, File{fd, 0}).first;
            }
            if (::pread(it->second.fd, buffer, sizeof buffer, 0) > 0) it->second.pass = pass_;
        }
        ::closedir(proc);
        for (auto it = files_.begin(); it != files_.end();) {
            if (it->second.pass == pass_) {
                ++it;
            } else {
                ::close(it->second.fd);
                it = files_.erase(it);
            }
        }
    }

  private:
    struct File {
        int fd;
        unsigned long pass;
    };
    std::map<int, File> files_;
    unsigned long pass_ = 0;
};

class Figures : public QWidget {
  public:
    void Set(int cpu, int mem) {
        if (cpu == cpu_ && mem == mem_) return;
        cpu_ = cpu;
        mem_ = mem;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPointSize(7);
        painter.setFont(font);
        painter.drawText(40, 86, QStringLiteral("%1%").arg(cpu_, 3));
        painter.drawText(92, 52, QStringLiteral("%1%").arg(mem_, 4));
    }

  private:
    int cpu_ = -1;
    int mem_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int interval = argc > 1 ? std::atoi(argv[1]) : 100;
    const bool walk = argc > 2 && std::strcmp(argv[2], "walk") == 0;
    ProcWalk processes;
    Figures window;
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    window.resize(150, 117);
    window.show();

    const int meminfo = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    const int stat = ::open("/proc/stat", O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    int cpu = 0;
    int mem = 0;
    long long lastIdle = 0;
    long long lastTotal = 0;

    QTimer memoryTick;
    memoryTick.setTimerType(Qt::CoarseTimer);
    QObject::connect(&memoryTick, &QTimer::timeout, [&] {
        if (ReadAgain(meminfo, buffer, sizeof buffer) > 0) {
            const long long total = MeminfoField(buffer, "MemTotal:");
            const long long available = MeminfoField(buffer, "MemAvailable:");
            if (total > 0) mem = int((total - available) * 100 / total);
        }
        QCoreApplication::processEvents();
        window.Set(cpu, mem);
    });
    memoryTick.start(interval > 0 ? interval : 100);

    QTimer cpuTick;
    cpuTick.setTimerType(Qt::CoarseTimer);
    QObject::connect(&cpuTick, &QTimer::timeout, [&] {
        char line[512];
        if (ReadAgain(stat, line, sizeof line) <= 0) return;
        long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0;
        if (std::sscanf(line, "cpu %lld %lld %lld %lld %lld %lld %lld", &user, &nice, &system,
                        &idle, &iowait, &irq, &softirq) != 7) {
            return;
        }
        const long long total = user + nice + system + idle + iowait + irq + softirq;
        if (total > lastTotal && lastTotal > 0) {
            cpu = int(100 - (idle - lastIdle) * 100 / (total - lastTotal));
        }
        lastIdle = idle;
        lastTotal = total;
        if (walk) processes.Walk();
    });
    cpuTick.start(1000);
    return app.exec();
}
