// Fuzzes the autostart entry reader: any bytes, later groups and lines decide
// as a desktop entry says they do, and an entry we write always registers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "linux/desktop_entry.h"

using namespace dialvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string entry(reinterpret_cast<const char*>(data), size);
    const bool registers = AutostartEntryRegisters(entry);

    // Another group after it changes nothing; a hiding main group at the end
    // turns it off.
    FUZZ_CHECK(AutostartEntryRegisters(entry + "\n[Other Group]\nExec=x\nHidden=false\n") ==
               registers);
    FUZZ_CHECK(!AutostartEntryRegisters(entry + "\n[Desktop Entry]\nHidden=true\n"));

    // The bytes cut at the first three NULs as title, program path, comment
    // and icon.
    std::string_view parts[4];
    std::string_view rest = entry;
    for (auto& part : parts) {
        const size_t cut = rest.find('\0');
        part = rest.substr(0, cut);
        rest = cut == rest.npos ? std::string_view() : rest.substr(cut + 1);
    }
    FUZZ_CHECK(AutostartEntryRegisters(AutostartEntryText(parts[0], parts[1], parts[2], parts[3])));
    return 0;
}
