// Per-process accounting: each process's share since the last refresh, as rows.

#include "processes/process_accounting.h"

#include <algorithm>

#include "processes/share_text.h"

namespace dialvane {

namespace {

long double TotalTime(const SnapshotProcess& p) {
    return (long double)(p.KernelTime.Value() + p.UserTime.Value());
}

// Idle counts and clocks that step in ticks of their own (or a resume that the
// clock counted and idle time did not) can put an interval's idle time a
// little beyond it, or below zero: the machine is never more than all idle.
double IdleShare(long double share) {
    return double(std::clamp(share, 0.0L, 100.0L));
}

PackedColor RowColor(const KnownProcess& e) {
    if (e.New < 2) return NewProcessColor;
    if (e.Terminated < 2) return EndedProcessColor;
    return RunningProcessColor;
}

}  // namespace

ProcessAccounting::ProcessAccounting(SystemInfo& system, ProcessListView& view)
    : system_(system), view_(view) {}

ProcessAccounting::~ProcessAccounting() = default;

void ProcessAccounting::Start() {
    view_.CreateProcessListWindow();
    NumberProcessors = system_.GetNumberProcessors();
    separator_ = system_.DecimalSeparator();
    bRefreshFirstTime = true;
    TickCountOld = system_.GetTickCount();
    TickCount = system_.GetTickCount();
    RefreshInfo();
}

std::string ProcessAccounting::IdleCell() const {
    return rows_.empty() ? std::string() : rows_[0].CPU;
}

ProcessAccounting::KeyEntries* ProcessAccounting::Find(uint32_t pid) {
    auto it = index_.find(pid);
    return it == index_.end() ? nullptr : &it->second;
}

// A reused id can have an ended entry ahead of the running one for a single
// refresh; the times of the snapshot belong to the running one.
KnownProcess* ProcessAccounting::Running(const KeyEntries* key) {
    if (!key) return nullptr;
    for (KnownProcess* e = key->First; e; e = e->NextSameKey) {
        if (e->Terminated == 20) return e;
    }
    return key->First;
}

// Row 0 must be the idle process even when the system lists it elsewhere or
// not at all (wine lists none).
void ProcessAccounting::Normalise(ProcessSnapshot& processes) const {
    auto idle = std::find_if(processes.begin(), processes.end(),
                             [](const SnapshotProcess& p) { return p.PID == 0; });
    if (idle == processes.end()) {
        SnapshotProcess synthetic;
        synthetic.Process = IdleProcessName;
        processes.insert(processes.begin(), std::move(synthetic));
    } else if (idle != processes.begin()) {
        std::rotate(processes.begin(), idle, idle + 1);
    }
}

ProcessAccounting::KeyEntries* ProcessAccounting::Append(const SnapshotProcess& p, long double t) {
    auto info = std::make_unique<KnownProcess>();
    info->Process = p.Process;
    info->PID = p.PID;
    info->CPU = t;
    info->CPUDelta = t;
    info->New = bRefreshFirstTime ? 2 : 0;
    info->Terminated = 20;
    KnownProcess* raw = info.get();
    KeyEntries& key = index_[p.PID];
    if (!key.First) {
        key.First = raw;
    } else {
        KnownProcess* last = key.First;
        while (last->NextSameKey) last = last->NextSameKey;
        last->NextSameKey = raw;
    }
    ProcessInfoList.push_back(std::move(info));
    return &key;
}

// One hash lookup per process; the elements of index_ keep their addresses
// when it grows.
void ProcessAccounting::LookUpKeys() {
    keys_.resize(NewPIDList.size());
    for (size_t i = 0; i < NewPIDList.size(); ++i) keys_[i] = Find(NewPIDList[i]);
}

// Membership in the previous id list is "listed by the previous snapshot",
// which the stamps answer without building sets.
void ProcessAccounting::DetectChanges(const ProcessSnapshot& processes) {
    const uint64_t current = snapshotNumber_, previous = current - 1;
    for (size_t i = 0; i < NewPIDList.size(); ++i) {
        if (keys_[i] && keys_[i]->Seen == previous) continue;
        keys_[i] = Append(processes[i], TotalTime(processes[i]));
    }
    for (KeyEntries* key : keys_) key->Seen = current;
    for (uint32_t pid : PIDList) {
        KeyEntries* key = Find(pid);
        if (!key || key->Seen == current) continue;
        KnownProcess* e = Running(key);
        if (e->Terminated == 20) e->Terminated = 0;
    }
    PIDList = NewPIDList;
}

// One pass gives what restarting the scan after every removal gives: removing
// an entry changes no other entry's age.
void ProcessAccounting::RemoveEnded() {
    auto gone = [](const std::unique_ptr<KnownProcess>& e) {
        return e->Terminated >= 2 && e->Terminated < 20;
    };
    for (auto& e : ProcessInfoList) {
        if (!gone(e)) continue;
        auto it = index_.find(e->PID);
        if (it->second.First == e.get()) {
            if (e->NextSameKey) {
                it->second.First = e->NextSameKey;
            } else {
                index_.erase(it);
            }
        } else {
            KnownProcess* prev = it->second.First;
            while (prev->NextSameKey != e.get()) prev = prev->NextSameKey;
            prev->NextSameKey = e->NextSameKey;
        }
    }
    std::erase_if(ProcessInfoList, gone);
}

void ProcessAccounting::WriteRows() {
    rows_.resize(ProcessInfoList.size());
    for (size_t i = 0; i < ProcessInfoList.size(); ++i) {
        const KnownProcess& e = *ProcessInfoList[i];
        ProcessRow& row = rows_[i];
        row.Caption = e.Process;
        row.PID = std::to_string(e.PID);
        if (e.PID == 0 && idleTimeKnown_) {
            // Idle time of its own: a fully busy interval has a delta of 0 and
            // must read "0.00", since an empty cell reads as all idle.
            // Right after a snapshot without idle time the delta runs from 0,
            // not from the previous idle time: keep the cell for that refresh.
            if (bRefreshFirstTime) {
                row.CPU.clear();
            } else if (systemTimeDelta_ > 0 && idleTimeKnownBefore_) {
                // One clock for both: the system's own.
                row.CPU = FormatShare(IdleShare(100 * e.CPUDelta / systemTimeDelta_), separator_);
            } else if (TickCountOld > 0 && idleTimeKnownBefore_) {
                row.CPU = FormatShare(IdleShare(e.CPUDelta / TickCountOld / 100 / NumberProcessors),
                                      separator_);
            }
        } else if (e.CPUDelta <= 0) {
            row.CPU.clear();
        } else if (TickCountOld > 0) {
            long double s = e.CPUDelta / TickCountOld / 100 / NumberProcessors;
            row.CPU = FormatShare(e.PID != 0 ? double(s) : IdleShare(100 - s), separator_);
        }
        row.Color = RowColor(e);
    }
    view_.SetProcessRows(rows_);
}

void ProcessAccounting::RefreshInfo() {
    const long double previousTickCount = TickCount;
    const long double previousElapsed = TickCountOld;
    TickCountOld = (long double)system_.GetTickCount() - TickCount;
    TickCount = system_.GetTickCount();

    ProcessSnapshot processes;
    if (system_.GetProcesses(processes) == 0 || processes.empty()) {
        if (!ProcessInfoList.empty()) {
            // A failed read says nothing about which processes ended. Keep
            // everything as it was, the tick count included, so that the next
            // good snapshot measures its deltas over the time they took.
            TickCount = previousTickCount;
            TickCountOld = previousElapsed;
            view_.SetProcessRows(rows_);
            return;
        }
        // Nothing known yet: still give the sampler its idle row. The next
        // good snapshot counts as the first one.
        processes.clear();
        Normalise(processes);
        ++snapshotNumber_;
        NewPIDList.assign(1, 0);
        LookUpKeys();
        DetectChanges(processes);
        Running(keys_[0])->CPUDelta = 100.0L;
        WriteRows();
        return;
    }
    Normalise(processes);

    NewPIDList.clear();
    NewPIDList.reserve(processes.size());
    for (const SnapshotProcess& p : processes) NewPIDList.push_back(p.PID);

    ++snapshotNumber_;
    LookUpKeys();
    if (NewPIDList != PIDList) DetectChanges(processes);

    long double CPUIdle = 0;
    for (size_t i = 0; i < processes.size(); ++i) {
        const SnapshotProcess& p = processes[i];
        if (!keys_[i]) continue;  // every id of the snapshot has an entry by now
        keys_[i]->Seen = snapshotNumber_;
        KnownProcess* e = Running(keys_[i]);
        long double t = TotalTime(p);
        e->CPUDelta = t - e->CPU;
        e->CPU = t;
        if (p.PID != 0) CPUIdle += e->CPUDelta;
    }
    // The idle entry keeps its own delta when it carries idle time.
    idleTimeKnownBefore_ = idleTimeKnown_;
    idleTimeKnown_ = processes[0].CarriesIdleTime;
    const uint64_t systemTime = idleTimeKnown_ ? processes[0].SystemTime : 0;
    systemTimeDelta_ =
        systemTime > 0 && systemTime_ > 0 ? (long double)systemTime - systemTime_ : 0;
    systemTime_ = systemTime;
    if (!idleTimeKnown_) Running(keys_[0])->CPUDelta = CPUIdle > 0 ? CPUIdle : 100.0L;

    for (auto& e : ProcessInfoList) {
        if (e->New < 2) ++e->New;
        if (e->Terminated < 2) ++e->Terminated;
    }
    RemoveEnded();
    WriteRows();
    bRefreshFirstTime = false;
}

}  // namespace dialvane
