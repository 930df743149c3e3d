// The system figures of a Linux machine from /proc and the C library.

#include "linux/linux_system_info.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "linux/descriptor_limit.h"
#include "linux/proc_parse.h"

namespace dialvane {

namespace {

// Enough descriptors for any real process count, not so many that programs
// started from the gauge inherit an absurd limit.
constexpr uint64_t kDescriptorCap = 65536;
// Descriptors left to the rest of the program above the stat files.
constexpr uint64_t kSpareDescriptors = 256;

bool IsPidName(const char* name, uint32_t& pid) {
    if (*name == '\0') return false;
    uint64_t value = 0;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9' || value > UINT32_MAX / 10) return false;
        value = value * 10 + uint64_t(*name - '0');
    }
    if (value > UINT32_MAX) return false;
    pid = uint32_t(value);
    return true;
}

// Reads the start of a /proc file through a kept descriptor, opened on first use.
ssize_t ReadKept(UniqueFd& fd, const char* path, char* buf, size_t size) {
    if (!fd) fd.reset(open(path, O_RDONLY | O_CLOEXEC));
    if (!fd) return -1;
    ssize_t n = pread(fd.get(), buf, size, 0);
    if (n < 0) fd.reset();  // try a fresh open next time
    return n;
}

// Stat files stay above the select() range when the limit leaves room there.
StatFiles MakeStatFiles() {
    const uint64_t limit = RaiseDescriptorLimit(kDescriptorCap);
    if (limit >= FD_SETSIZE + 2 * kSpareDescriptors) {
        return StatFiles(limit - FD_SETSIZE - kSpareDescriptors, FD_SETSIZE);
    }
    return StatFiles(limit > 2 * kSpareDescriptors ? limit - 2 * kSpareDescriptors : 0, 0);
}

}  // namespace

LinuxSystemInfo::LinuxSystemInfo()
    : clockTicks_(sysconf(_SC_CLK_TCK)), statFiles_(MakeStatFiles()) {
    if (clockTicks_ <= 0) clockTicks_ = 100;
}

uint32_t LinuxSystemInfo::GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000);
}

SnapshotProcess LinuxSystemInfo::IdleEntry() {
    SnapshotProcess idle;
    idle.Process = IdleProcessName;
    char buf[512];  // the summed "cpu" line comes first
    ssize_t n = ReadKept(stat_, "/proc/stat", buf, sizeof buf);
    auto ticks = n > 0 ? CpuTicksFromStat(std::string_view(buf, size_t(n))) : std::nullopt;
    if (!ticks) return idle;
    // iowait may go down a little between reads; neither figure runs backwards.
    idleTicks_ = std::max(idleTicks_, ticks->Idle);
    totalTicks_ = std::max(totalTicks_, ticks->Total);
    idle.KernelTime = FileTime::From(TicksTo100ns(idleTicks_, clockTicks_));
    idle.SystemTime = TicksTo100ns(totalTicks_, clockTicks_);
    idle.CarriesIdleTime = true;
    return idle;
}

uint32_t LinuxSystemInfo::GetProcesses(ProcessSnapshot& processes) {
    processes.clear();
    if (proc_) {
        rewinddir(proc_.get());  // lists /proc afresh
    } else {
        int fd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return 0;
        proc_ = UniqueDir(fdopendir(fd));
        if (!proc_) {
            close(fd);
            return 0;
        }
    }
    const int procFd = dirfd(proc_.get());
    processes.reserve(statFiles_.KeptOpen() + 64);
    processes.push_back(IdleEntry());

    statFiles_.BeginPass();
    while (dirent* ent = readdir(proc_.get())) {
        uint32_t pid = 0;
        if (!IsPidName(ent->d_name, pid)) continue;
        // Everything up to the start time fits easily; the rest is not needed.
        char buf[1024];
        ssize_t n = statFiles_.Read(procFd, pid, buf, sizeof buf);
        if (n <= 0) continue;  // ended since the directory was listed
        auto stat = ParseStatLine(std::string_view(buf, size_t(n)));
        if (!stat || stat->Pid == 0) continue;

        SnapshotProcess& p = processes.emplace_back();
        p.Process.assign(stat->Name);
        p.PID = stat->Pid;
        p.CreateTime = FileTime::From(TicksTo100ns(stat->StartTicks, clockTicks_));
        p.UserTime = FileTime::From(TicksTo100ns(stat->UserTicks, clockTicks_));
        p.KernelTime = FileTime::From(TicksTo100ns(stat->SystemTicks, clockTicks_));
    }
    statFiles_.EndPass();
    // Not one process readable (descriptors used up, /proc not mounted): the
    // idle entry alone would read as every process ended.
    if (processes.size() < 2) {
        processes.clear();
        return 0;
    }
    return uint32_t(processes.size());
}

uint32_t LinuxSystemInfo::GetNumberProcessors() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? uint32_t(n) : 1;
}

int64_t LinuxSystemInfo::GetMemoryLoad() {
    char buf[4096];  // MemTotal and MemAvailable are the first lines
    ssize_t n = ReadKept(meminfo_, "/proc/meminfo", buf, sizeof buf);
    if (n <= 0) return 0;
    return MemoryLoadFromMeminfo(std::string_view(buf, size_t(n))).value_or(0);
}

std::string LinuxSystemInfo::DecimalSeparator() {
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (loc == locale_t(0)) return ".";
    std::string separator = nl_langinfo_l(RADIXCHAR, loc);
    freelocale(loc);
    return separator.empty() ? "." : separator;
}

}  // namespace dialvane
