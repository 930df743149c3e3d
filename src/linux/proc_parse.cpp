// Parsing the /proc texts, apart from reading them.

#include "linux/proc_parse.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace dialvane {

namespace {

template <typename T>
bool ReadNumber(std::string_view text, T& value) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// The next blank-separated field of `rest`, which is advanced past it.
std::string_view NextField(std::string_view& rest) {
    size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    size_t end = rest.find(' ', start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view field = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return field;
}

std::string_view BaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The base name of `argument` when it extends `shortName`, else "".
std::string_view Extending(std::string_view argument, std::string_view shortName) {
    for (std::string_view whole : {argument, argument.substr(0, argument.find(' '))}) {
        const std::string_view base = BaseName(whole);
        if (base.starts_with(shortName)) return base;
    }
    return {};
}

}  // namespace

std::string_view FullProcessName(std::string_view shortName, std::string_view cmdline,
                                 std::string_view exeTarget) {
    if (shortName.size() != ShortNameBytes) return shortName;
    std::vector<std::string_view> arguments;
    for (std::string_view rest = cmdline; !rest.empty();) {
        const size_t end = rest.find('\0');
        if (end != 0) arguments.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    constexpr std::string_view Deleted = " (deleted)";
    if (exeTarget.ends_with(Deleted)) exeTarget.remove_suffix(Deleted.size());

    if (!arguments.empty()) {
        if (auto name = Extending(arguments.front(), shortName); !name.empty()) return name;
    }
    if (!exeTarget.empty()) {
        if (auto name = BaseName(exeTarget); name.starts_with(shortName)) return name;
    }
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (auto name = Extending(arguments[i], shortName); !name.empty()) return name;
    }
    return shortName;
}

std::optional<StatFields> ParseStatLine(std::string_view line) {
    // One pass over the bytes: the snapshot parses every process's line once a
    // second, and this runs more often than anything else at rest.
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* open = static_cast<const char*>(std::memchr(begin, '(', line.size()));
    if (!open || open == begin || open[-1] != ' ') return std::nullopt;
    const char* close = static_cast<const char*>(memrchr(open, ')', size_t(end - open)));
    if (!close) return std::nullopt;
    StatFields f;
    if (!ReadNumber(std::string_view(begin, size_t(open - 1 - begin)), f.Pid)) return std::nullopt;
    f.Name = std::string_view(open + 1, size_t(close - open - 1));

    // Fields after the name, counted from the state (the line's third field):
    // utime and stime are the 14th and 15th of the line, starttime the 22nd.
    // The line ends at its first newline.
    constexpr int kUtime = 11, kStime = 12, kStart = 19;
    const char* p = close + 1;
    for (int i = 0; i <= kStart; ++i) {
        while (p != end && *p == ' ') ++p;
        const char* field = p;
        while (p != end && *p != ' ' && *p != '\n') ++p;
        if (p == field) return std::nullopt;
        const std::string_view text(field, size_t(p - field));
        if (i == kUtime && !ReadNumber(text, f.UserTicks)) return std::nullopt;
        if (i == kStime && !ReadNumber(text, f.SystemTicks)) return std::nullopt;
        if (i == kStart && !ReadNumber(text, f.StartTicks)) return std::nullopt;
    }
    return f;
}

std::optional<CpuTicks> CpuTicksFromStat(std::string_view text) {
    // The summed line comes first; "cpu0" and the rest are per processor.
    if (!text.starts_with("cpu ")) return std::nullopt;
    std::string_view rest = text.substr(3, text.find('\n') - 3);
    // user nice system idle iowait irq softirq steal; guest and guest_nice follow.
    constexpr int kIdle = 3, kIowait = 4, kTimeFields = 8;
    CpuTicks ticks;
    int count = 0;
    for (; count < kTimeFields; ++count) {
        std::string_view field = NextField(rest);
        if (field.empty()) break;
        uint64_t value = 0;
        if (!ReadNumber(field, value)) return std::nullopt;
        if (value > UINT64_MAX - ticks.Total) return std::nullopt;
        ticks.Total += value;
        if (count == kIdle || count == kIowait) ticks.Idle += value;
    }
    if (count <= kIdle) return std::nullopt;
    return ticks;
}

std::optional<int64_t> MemoryLoadFromMeminfo(std::string_view text) {
    std::optional<uint64_t> total, available;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);

        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view key = line.substr(0, colon);
        std::optional<uint64_t>* target = key == "MemTotal"       ? &total
                                          : key == "MemAvailable" ? &available
                                                                  : nullptr;
        if (!target) continue;
        std::string_view rest = line.substr(colon + 1);
        uint64_t value = 0;
        if (ReadNumber(NextField(rest), value)) *target = value;
        // Both figures lead the file; the rest need not be scanned.
        if (total && available) break;
    }
    if (!total || !available || *total == 0) return std::nullopt;

    // Exact integer rounding: kB figures times 100 stay far inside 64 bits.
    uint64_t used = *available >= *total ? 0 : *total - *available;
    uint64_t num = used * 100;
    uint64_t q = num / *total, r = num % *total;
    if (2 * r > *total || (2 * r == *total && q % 2 == 1)) ++q;
    return int64_t(q);
}

}  // namespace dialvane
