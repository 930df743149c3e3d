// dialvane-top [-n COUNT]: the process list and both loads as the gauge would
// read them, printed once a second.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "gauge/sampler.h"
#include "linux/linux_system_info.h"
#include "processes/cpulist.h"

namespace {

class NoView : public dialvane::ProcessListView {
  public:
    void CreateProcessListWindow() override {}
    void SetProcessRows(const std::vector<dialvane::ProcessRow>&) override {}
};

const char* RowState(const dialvane::ProcessRow& row) {
    if (row.Color == dialvane::clLime) return "new";
    if (row.Color == dialvane::clRed) return "ended";
    return "running";
}

bool ParseCount(const char* text, long& count) {
    const char* end = text + std::strlen(text);
    auto res = std::from_chars(text, end, count);
    return res.ec == std::errc() && res.ptr == end && count > 0;
}

}  // namespace

int main(int argc, char** argv) {
    long count = 5;
    if (argc == 3 && std::strcmp(argv[1], "-n") == 0 && ParseCount(argv[2], count)) {
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [-n COUNT]\n", argv[0]);
        return 2;
    }

    dialvane::LinuxSystemInfo system;
    NoView view;
    dialvane::TCPUlist list(system, view);
    list.FormCreate();
    const std::string separator = system.DecimalSeparator();

    auto next = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        next += std::chrono::seconds(1);
        std::this_thread::sleep_until(next);
        list.Timer1Timer();
        int32_t cpu = dialvane::CPULoadFromIdleCell(list.IdleCell(), separator);
        long long mem = system.GetMemoryLoad();
        std::printf("load cpu=%d mem=%lld\n", int(cpu), mem);
        for (const auto& row : list.Rows()) {
            std::printf("%s\t%s\t%s\t%s\n", row.Caption.c_str(), row.PID.c_str(), row.CPU.c_str(),
                        RowState(row));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
