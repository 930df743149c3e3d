#include "linux/linux_system_info.h"

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "linux/proc_parse.h"

namespace dialvane {

namespace {

bool IsPidName(const char* name) {
    if (*name == '\0') return false;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9') return false;
    }
    return true;
}

// Reads a whole small file; false when it cannot be opened or read.
bool ReadSmallFile(const char* path, std::string& text) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    text.clear();
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(fd);
    return n == 0;
}

}  // namespace

LinuxSystemInfo::LinuxSystemInfo() : clockTicks_(sysconf(_SC_CLK_TCK)) {
    if (clockTicks_ <= 0) clockTicks_ = 100;
}

uint32_t LinuxSystemInfo::GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000);
}

uint32_t LinuxSystemInfo::GetProcesses(TProcesses& processes) {
    processes.clear();
    int procFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0) return 0;
    DIR* dir = fdopendir(procFd);
    if (!dir) {
        close(procFd);
        return 0;
    }
    processes.reserve(512);
    TProcess idle;
    idle.Process = IdleProcessName;
    processes.push_back(std::move(idle));

    while (dirent* ent = readdir(dir)) {
        if (!IsPidName(ent->d_name)) continue;
        char path[300];
        std::snprintf(path, sizeof path, "%s/stat", ent->d_name);
        int fd = openat(procFd, path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;  // gone since the directory was listed
        // Everything up to the start time fits easily; the rest is not needed.
        char buf[1024];
        ssize_t n = read(fd, buf, sizeof buf);
        close(fd);
        if (n <= 0) continue;
        auto stat = ParseStatLine(std::string_view(buf, size_t(n)));
        if (!stat || stat->Pid == 0) continue;

        TProcess& p = processes.emplace_back();
        p.Process.assign(stat->Name);
        p.PID = stat->Pid;
        p.CreateTime = TFileTime::From(TicksTo100ns(stat->StartTicks, clockTicks_));
        p.UserTime = TFileTime::From(TicksTo100ns(stat->UserTicks, clockTicks_));
        p.KernelTime = TFileTime::From(TicksTo100ns(stat->SystemTicks, clockTicks_));
    }
    closedir(dir);
    return uint32_t(processes.size());
}

uint32_t LinuxSystemInfo::GetNumberProcessors() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? uint32_t(n) : 1;
}

int64_t LinuxSystemInfo::GetMemoryLoad() {
    std::string text;
    if (!ReadSmallFile("/proc/meminfo", text)) return 0;
    return MemoryLoadFromMeminfo(text).value_or(0);
}

std::string LinuxSystemInfo::DecimalSeparator() {
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (loc == locale_t(0)) return ".";
    std::string separator = nl_langinfo_l(RADIXCHAR, loc);
    freelocale(loc);
    return separator.empty() ? "." : separator;
}

}  // namespace dialvane
