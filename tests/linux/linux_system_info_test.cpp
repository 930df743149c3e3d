// The Linux system figures, read live from this machine.

#include "linux/linux_system_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "processes/process_accounting.h"

namespace dialvane {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const SnapshotProcess* Find(const ProcessSnapshot& ps, uint32_t pid) {
    auto it =
        std::find_if(ps.begin(), ps.end(), [&](const SnapshotProcess& p) { return p.PID == pid; });
    return it == ps.end() ? nullptr : &*it;
}

uint64_t BootMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000;
}

uint64_t CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000;
}

// Burns `ms` of the calling thread's processor time (not wall time: the
// machine may be busy).
void Spin(uint64_t ms) {
    const uint64_t until = CpuMs(CLOCK_THREAD_CPUTIME_ID) + ms;
    volatile uint64_t spin = 0;
    while (CpuMs(CLOCK_THREAD_CPUTIME_ID) < until) spin = spin + 1;
}

TEST(LinuxSystemInfoTest, SnapshotListsTheProcessWithItsThreadsTimeButNotTheThread) {
    // A second thread burns 120 ms and then waits, so that its id is alive
    // while the snapshot is taken.
    std::atomic<pid_t> tid{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Spin(120);
        tid = gettid();
        while (!done) usleep(1000);
    });
    while (tid == 0) usleep(1000);
    ASSERT_NE(tid.load(), getpid());

    LinuxSystemInfo info;
    ProcessSnapshot ps;
    uint32_t n = info.GetProcesses(ps);
    done = true;
    worker.join();
    ASSERT_EQ(n, ps.size());
    ASSERT_GE(n, 2u);
    EXPECT_EQ(ps[0].Process, "System Idle Process");
    EXPECT_EQ(ps[0].PID, 0u);
    EXPECT_EQ(std::count_if(ps.begin(), ps.end(), [](auto& p) { return p.PID == 0; }), 1);
    EXPECT_NE(Find(ps, 1), nullptr);

    const SnapshotProcess* self = Find(ps, uint32_t(getpid()));
    ASSERT_NE(self, nullptr);
    std::string comm = ReadText("/proc/self/comm");
    comm.erase(comm.find_last_not_of('\n') + 1);
    EXPECT_EQ(self->Process, comm);
    EXPECT_FALSE(self->CarriesIdleTime);

    // Only the process is listed, and the thread's time is in it: at least
    // the spin, at most the wall time of the whole run on every processor;
    // both in 100 ns units.
    EXPECT_EQ(Find(ps, uint32_t(tid.load())), nullptr);
    EXPECT_EQ(
        std::count_if(ps.begin(), ps.end(), [](auto& p) { return p.PID == uint32_t(getpid()); }),
        1);
    uint64_t used = self->UserTime.Value() + self->KernelTime.Value();
    uint64_t sinceBoot = BootMilliseconds() * 10'000;
    uint64_t started = self->CreateTime.Value();
    EXPECT_GE(used, 1'000'000u);  // 100 ms: the spin less the clock-tick grain
    EXPECT_LE(started, sinceBoot);
    EXPECT_LE(used, (sinceBoot - started + 10'000'000) * info.GetNumberProcessors());
}

TEST(LinuxSystemInfoTest, IdleEntryCarriesTheProcessorsIdleTime) {
    LinuxSystemInfo info;
    ProcessSnapshot first, second;
    ASSERT_GT(info.GetProcesses(first), 1u);
    const uint64_t wallStart = BootMilliseconds();
    usleep(300'000);
    ASSERT_GT(info.GetProcesses(second), 1u);
    const uint64_t wall = BootMilliseconds() - wallStart;
    ASSERT_TRUE(first[0].CarriesIdleTime);
    ASSERT_TRUE(second[0].CarriesIdleTime);
    EXPECT_EQ(first[0].UserTime.Value(), 0u);

    // Idle since boot is below the time since boot on every processor; over
    // the pause it never runs backwards nor beyond the pause on every
    // processor (plus two clock ticks of grain each).
    const uint64_t processors = info.GetNumberProcessors();
    EXPECT_LE(first[0].KernelTime.Value(), BootMilliseconds() * 10'000 * processors);
    const uint64_t a = first[0].KernelTime.Value(), b = second[0].KernelTime.Value();
    EXPECT_GE(b, a);
    EXPECT_LE(b - a, (wall + 20) * 10'000 * processors);

    // The total time is on the same clock: it holds the idle time, and over
    // the pause it grows by about the pause on every processor.
    const uint64_t ta = first[0].SystemTime, tb = second[0].SystemTime;
    EXPECT_GE(ta, a);
    EXPECT_GE(tb, b);
    EXPECT_GE(tb - ta, b - a);
    EXPECT_LE(tb - ta, (wall + 20) * 10'000 * processors);
    EXPECT_GE(tb - ta + 20 * 10'000 * processors, wall * 10'000 * processors / 2);
}

// Runs in a child so that the environment and locale changes stay there.
template <typename F>
int InChild(F f) {
    pid_t pid = fork();
    if (pid == 0) _exit(f());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(LinuxSystemInfoTest, SnapshotFailsWhenNoProcessCanBeRead) {
    // In a child with a small descriptor limit, every descriptor is taken
    // after a first snapshot: no stat file can be opened any more.
    int result = InChild([] {
        rlimit small{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &small) != 0) return 1;
        LinuxSystemInfo info;
        ProcessSnapshot ps;
        if (info.GetProcesses(ps) < 2) return 2;
        std::vector<int> taken;
        for (int fd; (fd = dup(0)) >= 0;) taken.push_back(fd);
        uint32_t n = info.GetProcesses(ps);
        if (n != 0 || !ps.empty()) return 3;
        for (int fd : taken) close(fd);
        if (info.GetProcesses(ps) < 2) return 4;  // and it recovers
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: limit, 2: first snapshot, 3: not failed, 4: no recovery";
}

TEST(LinuxSystemInfoTest, FiguresOfThisMachine) {
    LinuxSystemInfo info;
    EXPECT_EQ(info.GetNumberProcessors(), uint32_t(sysconf(_SC_NPROCESSORS_ONLN)));

    timespec ts{};
    uint32_t before = info.GetTickCount();
    clock_gettime(CLOCK_MONOTONIC, &ts);
    usleep(50'000);
    uint32_t after = info.GetTickCount();
    uint32_t expected = uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000);
    EXPECT_LE(uint32_t(expected - before), uint32_t(after - before));
    EXPECT_GE(uint32_t(after - before), 50u);
    EXPECT_LT(uint32_t(after - before), 2000u);

    int64_t load = info.GetMemoryLoad();
    std::string meminfo = ReadText("/proc/meminfo");
    auto field = [&](const char* key) {
        auto at = meminfo.find(key);
        return at == std::string::npos ? 0.0 : std::stod(meminfo.substr(at + std::strlen(key)));
    };
    double total = field("MemTotal:"), available = field("MemAvailable:");
    ASSERT_GT(total, 0);
    EXPECT_NEAR(double(load), (total - available) * 100 / total, 1.0);
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

TEST(LinuxSystemInfoTest, DecimalSeparatorFollowsLcNumericWithoutTouchingTheGlobalLocale) {
    EXPECT_EQ(InChild([] {
                  setenv("LC_ALL", "C", 1);
                  return LinuxSystemInfo().DecimalSeparator() == "." ? 0 : 1;
              }),
              0);

    // A German locale compiled into a private folder, if this machine can.
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("dialvane-locale-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string cmd =
        "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    bool built = fs::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC");
    if (!built) {
        fs::remove_all(dir);
        GTEST_SKIP() << "localedef could not build de_DE.UTF-8 (exit " << rc << ")";
    }
    int result = InChild([&] {
        setenv("LOCPATH", dir.c_str(), 1);
        unsetenv("LC_ALL");
        setenv("LANG", "C", 1);
        setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
        std::string before = setlocale(LC_NUMERIC, nullptr);
        std::string sep = LinuxSystemInfo().DecimalSeparator();
        if (sep != ",") return 1;
        if (before != setlocale(LC_NUMERIC, nullptr)) return 2;
        return 0;
    });
    fs::remove_all(dir);
    EXPECT_EQ(result, 0) << "1: separator not ',', 2: global locale changed";
}

class RecordingView : public ProcessListView {
  public:
    void CreateProcessListWindow() override {}
    void SetProcessRows(const std::vector<ProcessRow>& rows) override { Rows = rows; }
    std::vector<ProcessRow> Rows;
};

const ProcessRow* RowOf(const std::vector<ProcessRow>& rows, pid_t pid) {
    std::string id = std::to_string(pid);
    for (const auto& r : rows) {
        if (r.PID == id) return &r;
    }
    return nullptr;
}

TEST(LinuxSystemInfoTest, ChildProcessComesGreenGoesRedThenDisappears) {
    LinuxSystemInfo info;
    RecordingView view;
    ProcessAccounting list(info, view);
    list.Start();
    ASSERT_FALSE(view.Rows.empty());
    EXPECT_EQ(view.Rows[0].Caption, "System Idle Process");
    EXPECT_EQ(view.Rows[0].PID, "0");

    pid_t child = fork();
    if (child == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // Wait for the exec to finish, so that the name is the program's.
    const std::string comm = "/proc/" + std::to_string(child) + "/comm";
    for (int i = 0; i < 500 && ReadText(comm) != "sleep\n"; ++i) usleep(10'000);

    list.RefreshInfo();
    const ProcessRow* row = RowOf(view.Rows, child);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Caption, "sleep");
    EXPECT_EQ(row->Color, NewProcessColor);
    EXPECT_EQ(row->CPU, "");

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    list.RefreshInfo();
    row = RowOf(view.Rows, child);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Color, EndedProcessColor);

    list.RefreshInfo();
    EXPECT_EQ(RowOf(view.Rows, child), nullptr);
    EXPECT_EQ(view.Rows[0].Caption, "System Idle Process");
    EXPECT_FALSE(list.IdleCell().empty());
}

}  // namespace
}  // namespace dialvane
