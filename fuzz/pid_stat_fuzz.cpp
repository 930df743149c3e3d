// Fuzzes the reader of one /proc/<pid>/stat line: any bytes, and the name
// and figures it takes are the ones the line holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "linux/proc_parse.h"

using namespace dialvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto fields = ParseStatLine(line);
    if (!fields) return 0;

    // The name is a piece of the line itself, in parentheses, and after its
    // closing one the line has no other.
    const char* name = fields->Name.data();
    FUZZ_CHECK(name > line.data() && name + fields->Name.size() < line.data() + line.size());
    FUZZ_CHECK(name[-1] == '(' && name[fields->Name.size()] == ')');
    const size_t close = size_t(name - line.data()) + fields->Name.size();
    FUZZ_CHECK(line.find(')', close + 1) == line.npos);

    // The same figures written out as the kernel would read the same.
    const std::string again = std::to_string(fields->Pid) + " (" + std::string(fields->Name) +
                              ") S 1 1 1 0 -1 0 0 0 0 0 " + std::to_string(fields->UserTicks) +
                              " " + std::to_string(fields->SystemTicks) + " 0 0 20 0 1 0 " +
                              std::to_string(fields->StartTicks) + " 0\n";
    const auto reread = ParseStatLine(again);
    FUZZ_CHECK(reread && reread->Pid == fields->Pid && reread->Name == fields->Name &&
               reread->UserTicks == fields->UserTicks &&
               reread->SystemTicks == fields->SystemTicks &&
               reread->StartTicks == fields->StartTicks);
    return 0;
}
