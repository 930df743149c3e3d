// Fuzzes the reader of the memory load in /proc/meminfo: any bytes give a
// whole percent or nothing, whatever other lines stand around the two it uses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "linux/proc_parse.h"

using namespace dialvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto load = MemoryLoadFromMeminfo(text);
    if (load) FUZZ_CHECK(*load >= 0 && *load <= 100);

    const std::string framed = "MemFree:  1 kB\n" + std::string(text) + "\nBuffers:  2 kB\n";
    FUZZ_CHECK(MemoryLoadFromMeminfo(framed) == load);
    return 0;
}
