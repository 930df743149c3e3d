#include "processes/cpulist.h"

#include <algorithm>

#include "processes/share_text.h"

namespace dialvane {

namespace {

long double TotalTime(const TProcess& p) {
    return (long double)(p.KernelTime.Value() + p.UserTime.Value());
}

TColor RowColor(const TProcessInfo& e) {
    if (e.New < 2) return clLime;
    if (e.Terminated < 2) return clRed;
    return clWhite;
}

}  // namespace

TCPUlist::TCPUlist(SystemInfo& system, ProcessListView& view) : system_(system), view_(view) {}

TCPUlist::~TCPUlist() = default;

void TCPUlist::FormCreate() {
    view_.CreateProcessListWindow();
    NumberProcessors = system_.GetNumberProcessors();
    separator_ = system_.DecimalSeparator();
    bRefreshFirstTime = true;
    TickCountOld = system_.GetTickCount();
    TickCount = system_.GetTickCount();
    RefreshInfo();
}

std::string TCPUlist::IdleCell() const {
    return rows_.empty() ? std::string() : rows_[0].CPU;
}

TProcessInfo* TCPUlist::FirstWithKey(uint32_t pid) const {
    auto it = index_.find(pid);
    return it == index_.end() ? nullptr : it->second;
}

// A reused id can have an ended entry ahead of the running one for a single
// refresh; the times of the snapshot belong to the running one.
TProcessInfo* TCPUlist::RunningWithKey(uint32_t pid) const {
    TProcessInfo* first = FirstWithKey(pid);
    for (TProcessInfo* e = first; e; e = e->NextSameKey) {
        if (e->Terminated == 20) return e;
    }
    return first;
}

// Row 0 must be the idle process even when the system lists it elsewhere or
// not at all (wine lists none).
void TCPUlist::Normalise(TProcesses& processes) const {
    auto idle = std::find_if(processes.begin(), processes.end(),
                             [](const TProcess& p) { return p.PID == 0; });
    if (idle == processes.end()) {
        TProcess synthetic;
        synthetic.Process = IdleProcessName;
        processes.insert(processes.begin(), std::move(synthetic));
    } else if (idle != processes.begin()) {
        std::rotate(processes.begin(), idle, idle + 1);
    }
}

void TCPUlist::Append(const TProcess& p, long double t) {
    auto info = std::make_unique<TProcessInfo>();
    info->Process = p.Process;
    info->PID = p.PID;
    info->CPU = t;
    info->CPUDelta = t;
    info->New = bRefreshFirstTime ? 2 : 0;
    info->Terminated = 20;
    TProcessInfo* raw = info.get();
    auto [it, inserted] = index_.try_emplace(p.PID, raw);
    if (!inserted) {
        TProcessInfo* last = it->second;
        while (last->NextSameKey) last = last->NextSameKey;
        last->NextSameKey = raw;
    }
    ProcessInfoList.push_back(std::move(info));
}

void TCPUlist::DetectChanges(const TProcesses& processes) {
    oldSet_.clear();
    oldSet_.insert(PIDList.begin(), PIDList.end());
    newSet_.clear();
    newSet_.insert(NewPIDList.begin(), NewPIDList.end());

    for (size_t i = 0; i < NewPIDList.size(); ++i) {
        if (!oldSet_.count(NewPIDList[i])) Append(processes[i], TotalTime(processes[i]));
    }
    for (uint32_t pid : PIDList) {
        if (newSet_.count(pid)) continue;
        TProcessInfo* e = RunningWithKey(pid);
        if (e && e->Terminated == 20) e->Terminated = 0;
    }
    PIDList = NewPIDList;
}

// One pass gives what restarting the scan after every removal gives: removing
// an entry changes no other entry's age.
void TCPUlist::RemoveEnded() {
    auto gone = [](const std::unique_ptr<TProcessInfo>& e) {
        return e->Terminated >= 2 && e->Terminated < 20;
    };
    for (auto& e : ProcessInfoList) {
        if (!gone(e)) continue;
        auto it = index_.find(e->PID);
        if (it->second == e.get()) {
            if (e->NextSameKey) {
                it->second = e->NextSameKey;
            } else {
                index_.erase(it);
            }
        } else {
            TProcessInfo* prev = it->second;
            while (prev->NextSameKey != e.get()) prev = prev->NextSameKey;
            prev->NextSameKey = e->NextSameKey;
        }
    }
    std::erase_if(ProcessInfoList, gone);
}

void TCPUlist::WriteRows() {
    rows_.resize(ProcessInfoList.size());
    for (size_t i = 0; i < ProcessInfoList.size(); ++i) {
        const TProcessInfo& e = *ProcessInfoList[i];
        ProcessRow& row = rows_[i];
        row.Caption = e.Process;
        row.PID = std::to_string(e.PID);
        if (e.CPUDelta <= 0) {
            row.CPU.clear();
        } else if (TickCountOld > 0) {
            long double s = e.CPUDelta / TickCountOld / 100 / NumberProcessors;
            row.CPU = FormatShare(double(e.PID != 0 ? s : 100 - s), separator_);
        }
        row.Color = RowColor(e);
    }
    view_.SetProcessRows(rows_);
}

void TCPUlist::RefreshInfo() {
    const long double previousTickCount = TickCount;
    const long double previousElapsed = TickCountOld;
    TickCountOld = (long double)system_.GetTickCount() - TickCount;
    TickCount = system_.GetTickCount();

    TProcesses processes;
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
        NewPIDList.assign(1, 0);
        DetectChanges(processes);
        RunningWithKey(0)->CPUDelta = 100.0L;
        WriteRows();
        return;
    }
    Normalise(processes);

    NewPIDList.clear();
    NewPIDList.reserve(processes.size());
    for (const TProcess& p : processes) NewPIDList.push_back(p.PID);

    if (NewPIDList != PIDList) DetectChanges(processes);

    long double CPUIdle = 0;
    for (const TProcess& p : processes) {
        TProcessInfo* e = RunningWithKey(p.PID);
        if (!e) continue;  // every id of the snapshot has an entry by now
        long double t = TotalTime(p);
        e->CPUDelta = t - e->CPU;
        e->CPU = t;
        if (p.PID != 0) CPUIdle += e->CPUDelta;
    }
    RunningWithKey(0)->CPUDelta = CPUIdle > 0 ? CPUIdle : 100.0L;

    for (auto& e : ProcessInfoList) {
        if (e->New < 2) ++e->New;
        if (e->Terminated < 2) ++e->Terminated;
    }
    RemoveEnded();
    WriteRows();
    bRefreshFirstTime = false;
}

}  // namespace dialvane
