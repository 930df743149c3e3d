// Cost of one accounting refresh against the number of processes, and of the
// /proc snapshot against the bare reads it cannot avoid.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "linux/linux_system_info.h"
#include "processes/cpulist.h"

namespace dialvane {
namespace {

// A machine of `count` processes where every refresh about 1 % of them end
// and as many start, and every process uses a little processor time.
class ChurningSystem : public SystemInfo {
  public:
    explicit ChurningSystem(size_t count) : rng_(42) {
        TProcess idle;
        idle.Process = IdleProcessName;
        template_.push_back(idle);
        for (size_t i = 1; i < count; ++i) template_.push_back(Make());
    }

    uint32_t GetTickCount() override { return ticks_ += 1000; }
    uint32_t GetProcesses(TProcesses& processes) override {
        const size_t churn = std::max<size_t>(1, template_.size() / 100);
        std::uniform_int_distribution<size_t> slot(1, template_.size() - 1);
        for (size_t i = 0; i < churn; ++i) template_[slot(rng_)] = Make();
        for (size_t i = 1; i < template_.size(); i += 3) {
            auto& t = template_[i].UserTime;
            t = TFileTime::From(t.Value() + 10'000 + i);
        }
        processes = template_;
        return uint32_t(processes.size());
    }
    uint32_t GetNumberProcessors() override { return 8; }
    int64_t GetMemoryLoad() override { return 50; }
    std::string DecimalSeparator() override { return "."; }

  private:
    TProcess Make() {
        TProcess p;
        p.PID = nextPid_ += 4;
        p.Process = "proc" + std::to_string(p.PID % 100000) + ".exe";
        p.KernelTime = TFileTime::From(p.PID * 1000ull);
        return p;
    }

    std::mt19937 rng_;
    TProcesses template_;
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
    TCPUlist list(system, view);
    list.FormCreate();
    for (int i = 0; i < 5; ++i) list.RefreshInfo();  // past the first-refresh shapes
    for (auto _ : state) list.RefreshInfo();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    state.counters["per_process"] =
        benchmark::Counter(double(state.iterations()) * double(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshInfo)->Arg(300)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_LinuxSnapshot(benchmark::State& state) {
    LinuxSystemInfo info;
    TProcesses processes;
    double total = 0;
    for (auto _ : state) {
        info.GetProcesses(processes);
        benchmark::DoNotOptimize(processes.data());
        total += double(processes.size() - 1);  // the idle entry is no file
    }
    // Per process: the number of processes moves while the machine runs.
    state.counters["per_process"] =
        benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LinuxSnapshot)->Unit(benchmark::kMicrosecond);

// The floor: list /proc, open and read every stat file, nothing else.
void BM_ProcStatFloor(benchmark::State& state) {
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
    state.counters["per_process"] =
        benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcStatFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dialvane
