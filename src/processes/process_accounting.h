#pragma once
// The per-process accounting behind the process list: once a second a fresh
// snapshot is matched against the known processes, each one's share of the
// machine's processor time since the previous refresh is worked out, and one
// row per known process is handed to the list view. Row 0 is always the idle
// process, and its share cell is the machine's idle percentage, always within
// 0 to 100: the system's own idle time when the snapshot's idle entry carries
// it (SnapshotProcess::CarriesIdleTime), over the system's own total time where it
// gives one (SnapshotProcess::SystemTime), else over the elapsed wall-clock time of
// all processors; without idle time, 100 minus the shares of the processes
// it counted. A per-process count misses every process that starts and ends
// between two refreshes, so the system's figure is the true one when there.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/process_list_view.h"
#include "platform/system_info.h"
#include "types/process.h"
#include "types/process_row.h"

namespace dialvane {

// One known process.
struct KnownProcess {
    std::string Process;
    uint32_t PID = 0;
    long double CPU = 0;       // kernel + user time at the last refresh, 100 ns units
    long double CPUDelta = 0;  // time used over the last interval; idle: busy time of the rest
    int32_t New = 0;           // below 2: shown as new
    int32_t Terminated = 20;   // 20 while running; 0 when gone, then counted up to removal
    KnownProcess* NextSameKey = nullptr;  // the next entry with this PID, in list order
};

class ProcessAccounting {
  public:
    ProcessAccounting(SystemInfo& system, ProcessListView& view);
    ~ProcessAccounting();
    ProcessAccounting(const ProcessAccounting&) = delete;
    ProcessAccounting& operator=(const ProcessAccounting&) = delete;

    // Creates the list window, reads the processor count and the decimal
    // separator, takes the first snapshot. The caller then starts the 1000 ms
    // refresh timer.
    void Start();
    void RefreshInfo();

    // What the list view shows, row i.
    const std::vector<ProcessRow>& Rows() const { return rows_; }
    // Row 0, share column; "" when there is no row.
    std::string IdleCell() const;

  private:
    // The entries under one id, and the last snapshot that listed the id.
    struct KeyEntries {
        KnownProcess* First = nullptr;
        uint64_t Seen = 0;
    };

    void Normalise(ProcessSnapshot& processes) const;
    void LookUpKeys();
    void DetectChanges(const ProcessSnapshot& processes);
    KeyEntries* Append(const SnapshotProcess& p, long double t);
    KeyEntries* Find(uint32_t pid);
    static KnownProcess* Running(const KeyEntries* key);
    void RemoveEnded();
    void WriteRows();

    SystemInfo& system_;
    ProcessListView& view_;
    std::string separator_ = ".";

    std::vector<std::unique_ptr<KnownProcess>> ProcessInfoList;  // row order
    std::unordered_map<uint32_t, KeyEntries> index_;             // by PID
    std::vector<uint32_t> PIDList;
    std::vector<uint32_t> NewPIDList;
    std::vector<KeyEntries*> keys_;  // index_ element of NewPIDList[i]
    uint64_t snapshotNumber_ = 1;    // counts the snapshots taken in; a Seen of 0 is never
    bool bRefreshFirstTime = true;
    bool idleTimeKnown_ = false;        // the last snapshot's idle entry carried idle time
    bool idleTimeKnownBefore_ = false;  // and the one before it
    uint64_t systemTime_ = 0;           // the idle entry's SystemTime at the last refresh
    long double systemTimeDelta_ = 0;   // and its growth since the one before; 0 unknown
    long double TickCount = 0;
    long double TickCountOld = 0;
    uint32_t NumberProcessors = 1;

    std::vector<ProcessRow> rows_;
};

}  // namespace dialvane
