// Fuzzes the reader of the processors' idle time in /proc/stat: any bytes,
// and only the summed first line counts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "linux/proc_parse.h"

using namespace dialvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto idle = IdleTicksFromStat(text);

    const std::string_view firstLine = text.substr(0, text.find('\n'));
    FUZZ_CHECK(IdleTicksFromStat(firstLine) == idle);
    FUZZ_CHECK(IdleTicksFromStat(std::string(firstLine) + "\ncpu0 1 2 3 4 5\nintr 9\n") == idle);
    return 0;
}
