#pragma once
// The numbered versions of the settings that the killed-write tests save
// one after another, and the check that a file holds one of them whole.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/settings_text.h"
#include "types/settings.h"

namespace dialvane::testing {

// Version n (from 1): every value follows from n, so a file that mixes two
// saves, or one cut short, is none of them. Line 3 is kept as text, and a
// long one makes each write last long enough for kills to land inside it.
inline Settings SettingsVersion(int32_t n) {
    Settings s;
    s.Format = n % 2;
    s.Step = n % 5;
    s.OnTopText = "on top " + std::to_string(n) + " " +
                  std::string(std::size_t(n % 5) * 4000, char('a' + n % 26));
    s.Location = {n, -n};
    s.SmoothPointing = n % 3 != 0;
    return s;
}

// The version that `contents` holds byte for byte; nullopt for anything else.
inline std::optional<int32_t> WholeVersion(const std::string& contents) {
    const int32_t n = ParseSettings(contents).Location.X;
    if (n < 1 || FormatSettings(SettingsVersion(n)) != contents) return std::nullopt;
    return n;
}

}  // namespace dialvane::testing
