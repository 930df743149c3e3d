// Fuzzes the reader of the processors' idle and total time in /proc/stat:
// any bytes, only the summed first line counts, and idle never exceeds the total.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "linux/proc_parse.h"

using namespace dialvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto ticks = CpuTicksFromStat(text);
    if (ticks) FUZZ_CHECK(ticks->Idle <= ticks->Total);

    const std::string_view firstLine = text.substr(0, text.find('\n'));
    FUZZ_CHECK(CpuTicksFromStat(firstLine) == ticks);
    FUZZ_CHECK(CpuTicksFromStat(std::string(firstLine) + "\ncpu0 1 2 3 4 5\nintr 9\n") == ticks);
    return 0;
}
