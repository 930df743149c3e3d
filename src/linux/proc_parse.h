#pragma once
// Pure parsing of the /proc texts the system figures come from, kept apart
// from the file reading so that fixtures can exercise it.

#include <cstddef>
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

// The kernel keeps a process's short name (the stat line's name) to this
// many bytes: the start of the name of the file it started, or of the name
// it gave itself.
inline constexpr size_t ShortNameBytes = 15;

// The full name of a process, from its short name, the bytes of
// /proc/<pid>/cmdline (arguments ended by NULs; a program that rewrote its
// title may leave one blank-separated string) and the target of
// /proc/<pid>/exe ("" when unreadable). Only a short name of ShortNameBytes
// can have been cut, and it is replaced only by a name that begins with it:
// the base name of the first argument, of the executable (without the
// kernel's " (deleted)"), or of a later argument (a script started by its
// interpreter), in that order; an argument that holds blanks is tried whole,
// then up to its first blank. A process that named itself otherwise keeps
// the name it gave the kernel, which is also the one the gauge lists. The
// result is a piece of one of the three texts.
std::string_view FullProcessName(std::string_view shortName, std::string_view cmdline,
                                 std::string_view exeTarget);

// Clock ticks to units of 100 nanoseconds.
inline uint64_t TicksTo100ns(uint64_t ticks, long ticksPerSecond) {
    if (ticksPerSecond <= 0) return 0;
    const uint64_t tps = uint64_t(ticksPerSecond);
    return ticks / tps * 10'000'000 + ticks % tps * 10'000'000 / tps;
}

}  // namespace dialvane
