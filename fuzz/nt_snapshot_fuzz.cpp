// Fuzzes the decoder of the native process chain and basic information, in
// both record layouts: any bytes decode without reading outside them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "check.h"
#include "processes/nt_snapshot.h"

using namespace dialvane;

namespace {

// Where the chain pretends to lie, so that name pointers can be aimed into
// it; one address fits 32 bits, the other does not.
constexpr uint64_t kBase32 = 0x00410000;
constexpr uint64_t kBase64 = 0x000001F4A0000000;

// Stands in for the ANSI round trip: ASCII stays, the rest becomes '?'.
std::string Narrow(const std::u16string& name) {
    std::string out;
    for (char16_t c : name) out += c < 0x80 ? char(c) : '?';
    return out;
}

uint32_t FirstU32(const uint8_t* data, size_t size, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= size) std::memcpy(&v, data + at, 4);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (NtLayout layout : {NtLayout::Bits32, NtLayout::Bits64}) {
        const uint64_t base = layout == NtLayout::Bits32 ? kBase32 : kBase64;
        ProcessSnapshot processes;
        DecodeProcessChain(data, size, base, layout, Narrow, processes);
        FUZZ_CHECK(processes.size() <= size);
        for (const SnapshotProcess& p : processes) {
            FUZZ_CHECK(p.CarriesIdleTime == (p.PID == 0));
            if (p.PID == 0) FUZZ_CHECK(p.Process == IdleProcessName);
            FUZZ_CHECK(p.Process.size() <= size / 2 || p.PID == 0);
        }
        // Both layouts keep the three times of an entry at the same offsets.
        if (!processes.empty()) {
            const SnapshotProcess& first = processes.front();
            FUZZ_CHECK(first.CreateTime.Low == FirstU32(data, size, 32));
            FUZZ_CHECK(first.UserTime.Low == FirstU32(data, size, 40));
            FUZZ_CHECK(first.KernelTime.High == FirstU32(data, size, 52));
        }

        // The basic information as whatever the system might write.
        const NtQueryFn query = [&](int32_t, void* buffer, uint32_t length, uint32_t* written) {
            const size_t n = std::min<size_t>(size, length);
            std::memcpy(buffer, data, n);
            *written = uint32_t(n);
            return size > 0 && data[0] == 0xC0 ? STATUS_INFO_LENGTH_MISMATCH : STATUS_SUCCESS;
        };
        const uint32_t processors = GetNumberProcessors(query, layout);
        FUZZ_CHECK(processors >= 1 && processors <= 255);
    }
    return 0;
}
