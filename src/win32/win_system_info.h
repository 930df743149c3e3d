#pragma once
// The system figures of Windows: process snapshots through the native
// system-information call with the idle entry's times from GetSystemTimes, processor count, memory
// load, tick count and the user's decimal separator.

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/system_info.h"
#include "processes/nt_snapshot.h"

namespace dialvane {

// The operating system's extended memory status. GlobalMemoryStatusEx is
// looked up at run time; without it the basic status is widened into the
// extended record.
MEMORYSTATUSEX GetGlobalMemoryRecord();

// The basic memory status (GlobalMemoryStatus) widened into the extended record.
MEMORYSTATUSEX BasicMemoryRecord();

// A process name passed through the system's ANSI code page and back, as UTF-8:
// characters the code page cannot hold come back as its replacement character.
std::string AnsiRoundTripToUtf8(const std::u16string& name);

class WinSystemInfo : public SystemInfo {
  public:
    // Resolves NtQuerySystemInformation from "ntdll.dll"; the module stays loaded.
    WinSystemInfo();

    uint32_t GetTickCount() override;
    uint32_t GetProcesses(ProcessSnapshot& processes) override;
    uint32_t GetNumberProcessors() override;
    int64_t GetMemoryLoad() override;
    std::string DecimalSeparator() override;

    // False when ntdll has no NtQuerySystemInformation.
    bool HasNtQuerySystemInformation() const { return ntQuery_ != nullptr; }

  private:
    using NtQuerySystemInformationFunction = LONG(WINAPI*)(LONG infoClass, PVOID buffer,
                                                           ULONG length, PULONG returnLength);
    NtQuerySystemInformationFunction ntQuery_ = nullptr;
    SnapshotBuffer snapshot_;
};

}  // namespace dialvane
