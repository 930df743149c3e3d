// dialvane-top: the process list and both loads as the gauge reads them,
// printed once a second (see TopUsage in top_options.h). Each reading is the
// line "load cpu=N mem=M", then the rows, then an empty line.

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "dialvane_version.h"
#include "gauge/sampler.h"
#include "linux/linux_system_info.h"
#include "linux/proc_parse.h"
#include "linux/top_options.h"
#include "linux/top_table.h"
#include "linux/unique_fd.h"
#include "processes/process_accounting.h"

namespace {

class NoView : public dialvane::ProcessListView {
  public:
    void CreateProcessListWindow() override {}
    void SetProcessRows(const std::vector<dialvane::ProcessRow>&) override {}
};

// The start of the process's cmdline; when the cap cut it, only the
// arguments that ended within it.
std::string ReadCmdline(const std::string& folder) {
    constexpr size_t Cap = 8192;
    dialvane::UniqueFd fd(::open((folder + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return {};
    std::string bytes(Cap, '\0');
    size_t got = 0;
    while (got < Cap) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, Cap - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    bytes.resize(got);
    if (got == Cap) bytes.resize(bytes.rfind('\0') + 1);  // npos + 1 == 0
    return bytes;
}

std::string ReadExe(const std::string& folder) {
    char target[4096];
    const ssize_t n = ::readlink((folder + "/exe").c_str(), target, sizeof target);
    return n > 0 && size_t(n) < sizeof target ? std::string(target, size_t(n)) : std::string();
}

// Only printed rows are looked up, and only when the short name may be cut.
std::string DisplayName(const dialvane::ProcessRow& row) {
    // Linux's word for it; the gauge's own list keeps its name.
    if (row.PID == "0") return "idle";
    if (row.Caption.size() != dialvane::ShortNameBytes) return row.Caption;
    const std::string folder = "/proc/" + row.PID;
    const std::string cmdline = ReadCmdline(folder);
    const std::string exe = ReadExe(folder);
    return std::string(dialvane::FullProcessName(row.Caption, cmdline, exe));
}

}  // namespace

int main(int argc, char** argv) {
    using dialvane::TopOptions;
    const TopOptions options =
        dialvane::ParseTopArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (options.Do) {
        case TopOptions::Action::Help:
            std::fputs(dialvane::TopUsage().c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case TopOptions::Action::Version:
            std::printf("dialvane-top %s\n", DIALVANE_VERSION_STRING);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case TopOptions::Action::Usage:
            std::fprintf(stderr, "dialvane-top: %s\n%s", options.Error.c_str(),
                         dialvane::TopUsage().c_str());
            return 2;
        case TopOptions::Action::Run:
            break;
    }

    dialvane::LinuxSystemInfo system;
    NoView view;
    dialvane::ProcessAccounting list(system, view);
    list.Start();
    const std::string separator = system.DecimalSeparator();

    auto next = std::chrono::steady_clock::now();
    for (long i = 0; !options.Count || i < *options.Count; ++i) {
        next += std::chrono::seconds(1);
        std::this_thread::sleep_until(next);
        list.RefreshInfo();
        const int32_t cpu = dialvane::CPULoadFromIdleCell(list.IdleCell(), separator);
        const long long mem = system.GetMemoryLoad();

        std::vector<dialvane::ProcessRow> rows = list.Rows();
        dialvane::SortByShare(rows, separator);
        if (options.Rows && rows.size() > *options.Rows) rows.resize(*options.Rows);
        for (auto& row : rows) row.Caption = DisplayName(row);

        std::printf("load cpu=%d mem=%lld\n", int(cpu), mem);
        const std::string text =
            options.Tabs ? dialvane::FormatTabs(rows) : dialvane::FormatTable(rows);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputs("\n", stdout);
        // A reader that went away, or a full disk, ends the run.
        if (std::fflush(stdout) != 0) return 1;
    }
    return 0;
}
