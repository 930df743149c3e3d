#pragma once
// One process of a snapshot, as the operating system reports it.

#include <cstdint>
#include <string>
#include <vector>

namespace dialvane {

// FILETIME layout: low half first.
struct FileTime {
    uint32_t Low = 0;
    uint32_t High = 0;
    uint64_t Value() const { return (uint64_t(High) << 32) | Low; }
    static FileTime From(uint64_t v) { return {uint32_t(v), uint32_t(v >> 32)}; }
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

struct SnapshotProcess {
    std::string Process;  // UTF-8
    uint32_t PID = 0;
    FileTime CreateTime;
    FileTime UserTime;    // 100 ns units
    FileTime KernelTime;  // 100 ns units
    // The idle entry's times are the processors' idle time so far, as the
    // system counts it; false for a stand-in idle entry without times.
    bool CarriesIdleTime = false;
    // Idle entry only: all processors' time so far, idle included, on the
    // same clock as its idle time (100 ns units); 0 where the system gives
    // none. The idle share is then idle over this, with no wall clock or
    // processor count in between.
    uint64_t SystemTime = 0;
    friend bool operator==(const SnapshotProcess&, const SnapshotProcess&) = default;
};

using ProcessSnapshot = std::vector<SnapshotProcess>;

inline constexpr const char* IdleProcessName = "System Idle Process";

}  // namespace dialvane
