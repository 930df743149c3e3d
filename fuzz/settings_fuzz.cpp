// Fuzzes the settings file reader: any bytes give usable settings, and what
// Save writes of them reads back as the same settings.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "check.h"
#include "shell/settings_text.h"

using namespace dialvane;

namespace {

// A second, deliberately plain reading of a decimal integer: blanks, at most
// one sign, then nothing but digits, within 32 bits.
std::optional<int32_t> PlainDecimal(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == text.npos) return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return int32_t(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string contents(reinterpret_cast<const char*>(data), size);

    const auto lines = SettingsLines(contents);
    FUZZ_CHECK(lines.size() <= 6);
    for (const std::string& line : lines) FUZZ_CHECK(line.find_first_of("\r\n") == line.npos);

    const Settings read = ParseSettings(contents);
    FUZZ_CHECK(read.Format == 0 || read.Format == 1);
    FUZZ_CHECK(read.Step >= 0 && read.Step <= 4);

    FUZZ_CHECK(ParseSettings(FormatSettings(read)) == read);

    FUZZ_CHECK(DecimalInteger(contents) == PlainDecimal(contents));
    for (const std::string& line : lines) FUZZ_CHECK(DecimalInteger(line) == PlainDecimal(line));
    return 0;
}
