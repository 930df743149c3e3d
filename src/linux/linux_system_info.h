#pragma once
// The system figures of a Linux machine, read from /proc and the C library.
// No Qt here: the gauge's Qt layer and the command-line tools share it.
// The files read at every refresh or tick stay open between reads.

#include <cstdint>
#include <string>

#include "linux/stat_files.h"
#include "linux/unique_fd.h"
#include "platform/system_info.h"

namespace dialvane {

class LinuxSystemInfo : public SystemInfo {
  public:
    // Raises the soft limit on open descriptors towards the hard one, so that
    // the stat file of every process can stay open.
    LinuxSystemInfo();
    ~LinuxSystemInfo() override = default;
    LinuxSystemInfo(const LinuxSystemInfo&) = delete;
    LinuxSystemInfo& operator=(const LinuxSystemInfo&) = delete;

    // CLOCK_MONOTONIC in milliseconds, truncated to 32 bits.
    uint32_t GetTickCount() override;
    // A synthesised idle entry (id 0) first, carrying the processors' idle
    // time (idle + iowait of /proc/stat) when it can be read, then one entry
    // per process. Fails (0, empty) when not a single process could be read.
    uint32_t GetProcesses(ProcessSnapshot& processes) override;
    // Processors online now.
    uint32_t GetNumberProcessors() override;
    // (MemTotal - MemAvailable) / MemTotal from /proc/meminfo, in whole percent.
    int64_t GetMemoryLoad() override;
    // The radix character of the user's LC_NUMERIC; the global locale is left alone.
    std::string DecimalSeparator() override;

  private:
    // The idle entry: its times when /proc/stat can be read.
    SnapshotProcess IdleEntry();

    long clockTicks_;  // sysconf(_SC_CLK_TCK)
    UniqueDir proc_;
    UniqueFd stat_;
    UniqueFd meminfo_;
    StatFiles statFiles_;
    uint64_t idleTicks_ = 0;   // the highest idle figure read so far
    uint64_t totalTicks_ = 0;  // and the highest total figure
};

}  // namespace dialvane
