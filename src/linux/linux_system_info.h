#pragma once
// The system figures of a Linux machine, read from /proc and the C library.
// No Qt here: the gauge's Qt layer and the command-line tools share it.

#include <cstdint>
#include <string>

#include "platform/system_info.h"

namespace dialvane {

class LinuxSystemInfo : public SystemInfo {
  public:
    LinuxSystemInfo();
    ~LinuxSystemInfo() override = default;
    LinuxSystemInfo(const LinuxSystemInfo&) = delete;
    LinuxSystemInfo& operator=(const LinuxSystemInfo&) = delete;

    // CLOCK_MONOTONIC in milliseconds, truncated to 32 bits.
    uint32_t GetTickCount() override;
    // A synthesised idle entry (id 0) first, then one entry per process.
    uint32_t GetProcesses(TProcesses& processes) override;
    // Processors online now.
    uint32_t GetNumberProcessors() override;
    // (MemTotal - MemAvailable) / MemTotal from /proc/meminfo, in whole percent.
    int64_t GetMemoryLoad() override;
    // The radix character of the user's LC_NUMERIC; the global locale is left alone.
    std::string DecimalSeparator() override;

  private:
    long clockTicks_;  // sysconf(_SC_CLK_TCK)
};

}  // namespace dialvane
