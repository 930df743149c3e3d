#pragma once
// Decoding of the native system-information answers: the process chain
// (class 5) and the basic information (class 0). Platform-free: the Windows
// layer hands in the looked-up query function and its name conversion, and
// the tests hand in synthetic buffers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "types/process.h"

namespace dialvane {

// The record layouts a 32-bit / 64-bit process receives.
enum class NtLayout { Bits32, Bits64 };

using NtQueryFn = std::function<int32_t(int32_t infoClass, void* buffer, uint32_t length,
                                        uint32_t* returnLength)>;
// UTF-16 name -> UTF-8 after the ANSI code-page round trip.
using NameConverter = std::function<std::string(const std::u16string& name)>;

inline constexpr int32_t STATUS_SUCCESS = 0;
inline constexpr int32_t STATUS_INFO_LENGTH_MISMATCH = int32_t(0xC0000004);

// Largest buffer a snapshot may grow to; past it the snapshot counts as failed.
inline constexpr uint32_t MaxSnapshotBuffer = 256u << 20;

// The buffer the process chain is read into, kept from one snapshot to the
// next: a real system needs a few hundred kilobytes, and asking with less
// costs the system a full walk of its processes for nothing.
class SnapshotBuffer {
  public:
    uint8_t* Data() { return data_.get(); }
    uint32_t Size() const { return size_; }
    // Replaces the buffer with one of `size` bytes, contents undefined.
    void Resize(uint32_t size);

  private:
    std::unique_ptr<uint8_t[]> data_;
    uint32_t size_ = 0;
};

// The first buffer's size, and the room added beyond what the system asked
// for: processes may start between two queries.
inline constexpr uint32_t InitialSnapshotBuffer = 4096;
uint32_t SnapshotBufferFor(uint32_t needed);

// A fresh snapshot into `processes`; returns its length, 0 (and empty) on
// failure. The buffer starts at InitialSnapshotBuffer; when too small it is
// sized from the length the system says it needs plus room, or doubled where
// the system names no larger length, up to MaxSnapshotBuffer.
uint32_t GetProcesses(const NtQueryFn& query, NtLayout layout, const NameConverter& convert,
                      SnapshotBuffer& buffer, ProcessSnapshot& processes);

// Puts the system's own processor times (GetSystemTimes: idle, kernel and
// user time of all processors so far, 100 ns units; kernel time includes
// idle) on the idle entry, which is added first where the snapshot lists
// none. Its idle share is then measured on one clock, the system's.
void TakeSystemTimes(ProcessSnapshot& processes, uint64_t idle, uint64_t kernel, uint64_t user);

// The processor count from the basic information; 1 when the query fails or
// reports none, so that shares never divide by zero.
uint32_t GetNumberProcessors(const NtQueryFn& query, NtLayout layout);

// Appends one SnapshotProcess per entry of the chain in data[0, size); the entry of
// id 0 is marked as carrying the processors' idle time. `bufferAddress`
// is the address the system wrote the buffer at: name pointers are absolute.
// A malformed chain ends the walk; a name outside the buffer comes out empty.
void DecodeProcessChain(const uint8_t* data, size_t size, uint64_t bufferAddress, NtLayout layout,
                        const NameConverter& convert, ProcessSnapshot& processes);

}  // namespace dialvane
