#pragma once
// Pure parsing of the /proc texts the system figures come from, kept apart
// from the file reading so that fixtures can exercise it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dialvane {

// The fields of one /proc/<pid>/stat line that a snapshot needs. Times are in
// clock ticks, as the kernel writes them.
struct StatFields {
    uint32_t Pid = 0;
    std::string_view Name;  // the command name, inside the line's own text
    uint64_t UserTicks = 0;
    uint64_t SystemTicks = 0;
    uint64_t StartTicks = 0;
};

// nullopt when the line is not a stat line. The name runs from the first '('
// to the LAST ')', so names holding blanks or parentheses survive.
std::optional<StatFields> ParseStatLine(std::string_view line);

// The processors' times from the summed "cpu" line of /proc/stat, in clock
// ticks. Idle is idle + iowait (iowait is 0 on kernels that do not write it);
// Total is every time field up to steal, idle included. The guest fields are
// left out: guest time is already counted inside user time. Idle <= Total.
struct CpuTicks {
    uint64_t Idle = 0;
    uint64_t Total = 0;
    friend bool operator==(const CpuTicks&, const CpuTicks&) = default;
};

// nullopt when the text has no such line, its figures are not numbers, or
// their sum does not fit 64 bits.
std::optional<CpuTicks> CpuTicksFromStat(std::string_view text);

// Whole percent of physical memory in use, (MemTotal - MemAvailable) * 100 /
// MemTotal rounded to nearest, halves to even. nullopt without both figures
// or with a MemTotal of 0.
std::optional<int64_t> MemoryLoadFromMeminfo(std::string_view text);

// Clock ticks to units of 100 nanoseconds.
inline uint64_t TicksTo100ns(uint64_t ticks, long ticksPerSecond) {
    if (ticksPerSecond <= 0) return 0;
    const uint64_t tps = uint64_t(ticksPerSecond);
    return ticks / tps * 10'000'000 + ticks % tps * 10'000'000 / tps;
}

}  // namespace dialvane
