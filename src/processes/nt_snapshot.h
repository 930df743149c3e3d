#pragma once
// Decoding of the native system-information answers: the process chain
// (class 5) and the basic information (class 0). Platform-free: the Windows
// layer hands in the looked-up query function and its name conversion, and
// the tests hand in synthetic buffers.

#include <cstddef>
#include <cstdint>
#include <functional>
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

// A fresh snapshot into `processes`; returns its length, 0 (and empty) on failure.
uint32_t GetProcesses(const NtQueryFn& query, NtLayout layout, const NameConverter& convert,
                      TProcesses& processes);

// The processor count from the basic information; 1 when the query fails or
// reports none, so that shares never divide by zero.
uint32_t GetNumberProcessors(const NtQueryFn& query, NtLayout layout);

// Appends one TProcess per entry of the chain in data[0, size); the entry of
// id 0 is marked as carrying the processors' idle time. `bufferAddress`
// is the address the system wrote the buffer at: name pointers are absolute.
// A malformed chain ends the walk; a name outside the buffer comes out empty.
void DecodeProcessChain(const uint8_t* data, size_t size, uint64_t bufferAddress, NtLayout layout,
                        const NameConverter& convert, TProcesses& processes);

}  // namespace dialvane
