// Decoding the native system-information answers into processes.

#include "processes/nt_snapshot.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace dialvane {

namespace {

constexpr int32_t SystemBasicInformation = 0;
constexpr int32_t SystemProcessInformation = 5;

// SYSTEM_PROCESS_INFORMATION as winternl.h declares it. Up to ImageName both
// layouts agree: two ULONGs, 24 reserved bytes, then the three LARGE_INTEGER
// times at 32, 40 and 48. UNICODE_STRING is {USHORT Length, USHORT
// MaximumLength, PWSTR Buffer}: 8 bytes with the pointer at +4 on 32 bits, 16
// bytes with the pointer aligned to +8 on 64 bits. After it comes KPRIORITY
// BasePriority (a LONG) and then the HANDLE UniqueProcessId, which on 64 bits
// is pushed to the next 8-byte boundary: 68 on 32 bits, 80 on 64 bits.
struct ProcessLayout {
    size_t NameLength;
    size_t NameBuffer;
    size_t PointerSize;
    size_t ProcessId;
    size_t MinEntry;  // bytes an entry needs for every field read here
};

constexpr size_t kNextEntryDelta = 0;
constexpr size_t kCreateTime = 32;
constexpr size_t kUserTime = 40;
constexpr size_t kKernelTime = 48;

constexpr ProcessLayout Layout32{56, 60, 4, 68, 72};
constexpr ProcessLayout Layout64{56, 64, 8, 80, 88};

const ProcessLayout& LayoutOf(NtLayout layout) {
    return layout == NtLayout::Bits32 ? Layout32 : Layout64;
}

// SYSTEM_BASIC_INFORMATION: seven ULONGs (28 bytes), then two ULONG_PTR
// addresses and the KAFFINITY mask, then CCHAR NumberOfProcessors. On 64 bits
// the pointers start at 32 (alignment), so the count sits at 32 + 3 * 8 = 56
// and the record rounds up to 64 bytes; on 32 bits it is 28 + 3 * 4 = 40 in
// a 44-byte record.
constexpr size_t kBasicSize32 = 44, kProcessors32 = 40;
constexpr size_t kBasicSize64 = 64, kProcessors64 = 56;

uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint16_t Read16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t ReadPointer(const uint8_t* p, size_t width) {
    if (width == 4) return Read32(p);
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

FileTime ReadTime(const uint8_t* p) {
    return {Read32(p), Read32(p + 4)};
}

std::string DecodeName(const uint8_t* data, size_t size, uint64_t bufferAddress,
                       const uint8_t* entry, const ProcessLayout& l, const NameConverter& convert) {
    size_t bytes = Read16(entry + l.NameLength) & ~size_t(1);
    uint64_t address = ReadPointer(entry + l.NameBuffer, l.PointerSize);
    if (bytes == 0) return {};
    if (address < bufferAddress) return {};
    uint64_t offset = address - bufferAddress;
    if (offset > size || bytes > size - offset) return {};
    std::u16string name(bytes / 2, u'\0');
    std::memcpy(name.data(), data + offset, bytes);
    return convert(name);
}

}  // namespace

void DecodeProcessChain(const uint8_t* data, size_t size, uint64_t bufferAddress, NtLayout layout,
                        const NameConverter& convert, ProcessSnapshot& processes) {
    const ProcessLayout& l = LayoutOf(layout);
    size_t offset = 0;
    while (size - offset >= l.MinEntry) {
        const uint8_t* entry = data + offset;
        SnapshotProcess p;
        p.PID = uint32_t(ReadPointer(entry + l.ProcessId, l.PointerSize));
        p.Process =
            p.PID == 0 ? IdleProcessName : DecodeName(data, size, bufferAddress, entry, l, convert);
        p.CreateTime = ReadTime(entry + kCreateTime);
        p.UserTime = ReadTime(entry + kUserTime);
        p.KernelTime = ReadTime(entry + kKernelTime);
        // The idle process's times are the idle time of all processors.
        p.CarriesIdleTime = p.PID == 0;
        processes.push_back(std::move(p));

        uint32_t delta = Read32(entry + kNextEntryDelta);
        if (delta == 0 || delta >= size - offset) break;
        offset += delta;
    }
}

void SnapshotBuffer::Resize(uint32_t size) {
    data_.reset();  // never hold both
    // Not value-initialised: the system overwrites it, and it may be large.
    data_ = std::make_unique_for_overwrite<uint8_t[]>(size);
    size_ = size;
}

uint32_t SnapshotBufferFor(uint32_t needed) {
    const uint64_t size = uint64_t(needed) + needed / 8 + 16384;
    return uint32_t(std::min<uint64_t>(size, MaxSnapshotBuffer));
}

uint32_t GetProcesses(const NtQueryFn& query, NtLayout layout, const NameConverter& convert,
                      SnapshotBuffer& buffer, ProcessSnapshot& processes) {
    processes.clear();
    if (!query) return 0;
    if (buffer.Size() == 0) buffer.Resize(InitialSnapshotBuffer);
    int32_t status;
    for (;;) {
        uint32_t returnLength = 0;
        status = query(SystemProcessInformation, buffer.Data(), buffer.Size(), &returnLength);
        if (status != STATUS_INFO_LENGTH_MISMATCH) break;
        // A system that never stops asking for more must not exhaust memory.
        const uint32_t size = buffer.Size();
        if (size >= MaxSnapshotBuffer) return 0;
        const uint32_t next =
            returnLength > size
                ? SnapshotBufferFor(returnLength)
                : uint32_t(std::min<uint64_t>(uint64_t(size) * 2, MaxSnapshotBuffer));
        buffer.Resize(next);
    }
    if (status != STATUS_SUCCESS) return 0;
    DecodeProcessChain(buffer.Data(), buffer.Size(), reinterpret_cast<uintptr_t>(buffer.Data()),
                       layout, convert, processes);
    return uint32_t(processes.size());
}

void TakeSystemTimes(ProcessSnapshot& processes, uint64_t idle, uint64_t kernel, uint64_t user) {
    auto entry = std::find_if(processes.begin(), processes.end(),
                              [](const SnapshotProcess& p) { return p.PID == 0; });
    if (entry == processes.end()) {
        entry = processes.insert(processes.begin(), SnapshotProcess{});
        entry->Process = IdleProcessName;
    }
    entry->KernelTime = FileTime::From(idle);
    entry->UserTime = {};
    entry->SystemTime = kernel + user;
    entry->CarriesIdleTime = true;
}

uint32_t GetNumberProcessors(const NtQueryFn& query, NtLayout layout) {
    if (!query) return 1;
    const bool bits32 = layout == NtLayout::Bits32;
    alignas(8) uint8_t info[kBasicSize64] = {};
    uint32_t returnLength = 0;
    int32_t status =
        query(SystemBasicInformation, info, bits32 ? kBasicSize32 : kBasicSize64, &returnLength);
    uint32_t count = info[bits32 ? kProcessors32 : kProcessors64];
    return status == STATUS_SUCCESS && count > 0 ? count : 1;
}

}  // namespace dialvane
