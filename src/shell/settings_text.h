#pragma once
// The text form of the settings: the six-line file (format, transparency
// step, always on top, location X and Y, smooth pointing) read and written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "types/settings.h"

namespace dialvane {

// The first six lines of a settings file, as many as it has. Lines end in
// CR LF as written, or in a bare LF or CR.
std::vector<std::string> SettingsLines(const std::string& contents);

// A whole decimal integer that fits 32 bits (leading blanks and a sign allowed).
std::optional<int32_t> DecimalInteger(const std::string& text);

// Reads the file's contents. A value that is missing or not usable (not a
// decimal integer, a format other than 0 or 1, a step outside 0 to 4) keeps
// its default; every other value is taken as read.
Settings ParseSettings(const std::string& contents);

// The whole file, each line ended by CR LF.
std::string FormatSettings(const Settings& settings);

}  // namespace dialvane
