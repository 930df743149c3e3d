// The name that finds the running copy of the same gauge.

#include "shell/instance_name.h"

#include <cstdint>

namespace dialvane {

std::string InstanceName(const std::string& settingsPath) {
    constexpr uint64_t OffsetBasis = 0xcbf29ce484222325ull;
    constexpr uint64_t Prime = 0x100000001b3ull;
    uint64_t hash = OffsetBasis;
    for (const char c : settingsPath) {
        hash ^= static_cast<unsigned char>(c);
        hash *= Prime;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string name(16, '0');
    for (int i = 15; i >= 0; --i) {
        name[size_t(i)] = Digits[hash & 0xF];
        hash >>= 4;
    }
    return name;
}

}  // namespace dialvane
