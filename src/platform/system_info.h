#pragma once
// The system figures behind the gauge; also used by the command-line tools.

#include <cstdint>
#include <string>

#include "types/process.h"

namespace dialvane {

class SystemInfo {
  public:
    virtual ~SystemInfo() = default;
    // Milliseconds since the system started, 32 bits, wrapping.
    virtual uint32_t GetTickCount() = 0;
    // One entry per process, in the system's order; 0 and empty when it failed.
    virtual uint32_t GetProcesses(ProcessSnapshot& processes) = 0;
    virtual uint32_t GetNumberProcessors() = 0;
    // Percentage of physical memory in use.
    virtual int64_t GetMemoryLoad() = 0;
    // The user's decimal separator.
    virtual std::string DecimalSeparator() = 0;
};

}  // namespace dialvane
