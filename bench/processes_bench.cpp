// Cost of one accounting refresh against the number of processes, and of the
// /proc snapshot against plainly opening, reading and closing the same stat
// files, at 300 and 3000 processes.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "linux/descriptor_limit.h"
#include "linux/linux_system_info.h"
#include "linux/proc_parse.h"
#include "linux/unique_fd.h"
#include "processes/process_accounting.h"

namespace dialvane {
namespace {

// A machine of `count` processes where every refresh about 1 % of them end
// and as many start, and every process uses a little processor time.
class ChurningSystem : public SystemInfo {
  public:
    explicit ChurningSystem(size_t count) : rng_(42) {
        SnapshotProcess idle;
        idle.Process = IdleProcessName;
        template_.push_back(idle);
        for (size_t i = 1; i < count; ++i) template_.push_back(Make());
    }

    uint32_t GetTickCount() override { return ticks_ += 1000; }
    uint32_t GetProcesses(ProcessSnapshot& processes) override {
        const size_t churn = std::max<size_t>(1, template_.size() / 100);
        std::uniform_int_distribution<size_t> slot(1, template_.size() - 1);
        for (size_t i = 0; i < churn; ++i) template_[slot(rng_)] = Make();
        for (size_t i = 1; i < template_.size(); i += 3) {
            auto& t = template_[i].UserTime;
            t = FileTime::From(t.Value() + 10'000 + i);
        }
        processes = template_;
        return uint32_t(processes.size());
    }
    uint32_t GetNumberProcessors() override { return 8; }
    int64_t GetMemoryLoad() override { return 50; }
    std::string DecimalSeparator() override { return "."; }

  private:
    SnapshotProcess Make() {
        SnapshotProcess p;
        p.PID = nextPid_ += 4;
        p.Process = "proc" + std::to_string(p.PID % 100000) + ".exe";
        p.KernelTime = FileTime::From(p.PID * 1000ull);
        return p;
    }

    std::mt19937 rng_;
    ProcessSnapshot template_;
    uint32_t nextPid_ = 100;
    uint32_t ticks_ = 0;
};

class NoView : public ProcessListView {
  public:
    void CreateProcessListWindow() override {}
    void SetProcessRows(const std::vector<ProcessRow>& rows) override {
        benchmark::DoNotOptimize(rows.data());
    }
};

void BM_RefreshInfo(benchmark::State& state) {
    const size_t count = size_t(state.range(0));
    ChurningSystem system(count);
    NoView view;
    ProcessAccounting list(system, view);
    list.Start();
    for (int i = 0; i < 5; ++i) list.RefreshInfo();  // past the first-refresh shapes
    for (auto _ : state) list.RefreshInfo();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    state.counters["per_process"] =
        benchmark::Counter(double(state.iterations()) * double(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshInfo)->Arg(300)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Sleeping programs that bring the number of processes in /proc to the
// benchmark's figure; all killed and reaped when the program ends.
class ProcessPool {
  public:
    ~ProcessPool() {
        while (!children_.empty()) Reap();
    }
    // Makes /proc list about `count` processes; false when it cannot.
    bool Resize(size_t count) {
        for (size_t listed = Listed(); listed != count; listed = Listed()) {
            if (listed < count) {
                // Spawned, not forked: forks would share this process's pages
                // copy-on-write, and the faults would land in the measurement.
                for (size_t i = listed; i < count; ++i) {
                    char sleep[] = "sleep", forever[] = "infinity";
                    char* args[] = {sleep, forever, nullptr};
                    pid_t pid = 0;
                    if (posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, args, environ) != 0) {
                        return false;
                    }
                    children_.push_back(pid);
                }
            } else {
                if (children_.empty()) return false;  // the machine alone has more
                for (size_t i = count; i < listed && !children_.empty(); ++i) Reap();
            }
            // Others start and end processes too: close enough is enough.
            size_t now = Listed();
            if (now + count / 50 >= count && now <= count + count / 50) return true;
        }
        return true;
    }

    static size_t Listed() {
        size_t n = 0;
        DIR* dir = opendir("/proc");
        while (dirent* ent = readdir(dir)) n += ent->d_name[0] >= '1' && ent->d_name[0] <= '9';
        closedir(dir);
        return n;
    }

  private:
    void Reap() {
        kill(children_.back(), SIGKILL);
        waitpid(children_.back(), nullptr, 0);
        children_.pop_back();
    }
    std::vector<pid_t> children_;
};

ProcessPool& Pool() {
    static ProcessPool pool;
    return pool;
}

void PerProcess(benchmark::State& state, double processes) {
    state.counters["processes"] = processes / double(state.iterations());
    state.counters["per_process"] =
        benchmark::Counter(processes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One snapshot of every process, as the gauge takes it once a second: list
// /proc, read every stat file through the descriptors kept since the last
// snapshot, parse.
void BM_Snapshot(benchmark::State& state) {
    if (!Pool().Resize(size_t(state.range(0)))) state.SkipWithError("cannot spawn processes");
    LinuxSystemInfo info;
    ProcessSnapshot processes;
    info.GetProcesses(processes);  // opens the files once
    double total = 0;
    for (auto _ : state) {
        info.GetProcesses(processes);
        benchmark::DoNotOptimize(processes.data());
        total += double(processes.size() - 1);  // the idle entry is no file
    }
    PerProcess(state, total);
}

// The same processes read the plain way: list /proc, then open, read and
// close every stat file; no parsing.
void BM_OpenReadClose(benchmark::State& state) {
    if (!Pool().Resize(size_t(state.range(0)))) state.SkipWithError("cannot spawn processes");
    double total = 0;
    for (auto _ : state) {
        int procFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fdopendir(procFd);
        while (dirent* ent = readdir(dir)) {
            if (ent->d_name[0] < '0' || ent->d_name[0] > '9') continue;
            char path[300];
            std::snprintf(path, sizeof path, "%s/stat", ent->d_name);
            int fd = openat(procFd, path, O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            char buf[1024];
            benchmark::DoNotOptimize(read(fd, buf, sizeof buf));
            close(fd);
            ++total;
        }
        closedir(dir);
    }
    PerProcess(state, total);
}

// The kernel's part of a snapshot: reading the same stat files again through
// descriptors kept open, without listing /proc or parsing.
void BM_KeptReadsOnly(benchmark::State& state) {
    if (!Pool().Resize(size_t(state.range(0)))) state.SkipWithError("cannot spawn processes");
    RaiseDescriptorLimit(65536);
    std::vector<UniqueFd> files;
    {
        UniqueDir dir(opendir("/proc"));
        while (dirent* ent = readdir(dir.get())) {
            if (ent->d_name[0] < '1' || ent->d_name[0] > '9') continue;
            std::string path = std::string("/proc/") + ent->d_name + "/stat";
            UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
            if (fd) files.push_back(std::move(fd));
        }
    }
    double total = 0;
    for (auto _ : state) {
        for (const UniqueFd& fd : files) {
            char buf[1024];
            benchmark::DoNotOptimize(pread(fd.get(), buf, sizeof buf, 0));
        }
        total += double(files.size());
    }
    PerProcess(state, total);
}

// The memory reading of every sampling tick, through the kept /proc/meminfo
// descriptor, and the same figure read by opening, reading and closing it.
void BM_MemoryLoad(benchmark::State& state) {
    LinuxSystemInfo info;
    for (auto _ : state) benchmark::DoNotOptimize(info.GetMemoryLoad());
}
BENCHMARK(BM_MemoryLoad);

void BM_MemoryLoadOpenReadClose(benchmark::State& state) {
    for (auto _ : state) {
        UniqueFd fd(open("/proc/meminfo", O_RDONLY | O_CLOEXEC));
        char buf[4096];
        ssize_t n = read(fd.get(), buf, sizeof buf);
        benchmark::DoNotOptimize(
            MemoryLoadFromMeminfo(std::string_view(buf, n > 0 ? size_t(n) : 0)));
    }
}
BENCHMARK(BM_MemoryLoadOpenReadClose);

// Side by side at each size, so that both meet the same machine.
BENCHMARK(BM_Snapshot)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenReadClose)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeptReadsOnly)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snapshot)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenReadClose)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeptReadsOnly)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dialvane
