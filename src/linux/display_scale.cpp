// The display scale from the desktop's texts.

#include "linux/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "linux/trim_blanks.h"

namespace dialvane {
namespace {

// Splits `s` at each `separator`, calling `part` with each piece.
template <typename Part>
void Split(std::string_view s, char separator, Part&& part) {
    while (true) {
        const auto at = s.find(separator);
        part(s.substr(0, at));
        if (at == std::string_view::npos) return;
        s.remove_prefix(at + 1);
    }
}

// `text`, blanks around it aside, if it is wholly a decimal number.
std::optional<double> Number(std::string_view text) {
    text = TrimBlanks(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

// `text` as a number divided by `unit`, if that makes a factor the gauge can be drawn at.
std::optional<double> GoodFactor(std::string_view text, double unit) {
    const std::optional<double> value = Number(text);
    if (!value) return {};
    const double factor = *value / unit;
    if (!std::isfinite(factor) || factor < 1.0 / MaxDisplayScale || factor > MaxDisplayScale) {
        return {};
    }
    return factor;
}

}  // namespace

std::string XResourceValue(std::string_view database, std::string_view name) {
    std::string_view value;
    Split(database, '\n', [&](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || TrimBlanks(line.substr(0, colon)) != name) return;
        value = TrimBlanks(line.substr(colon + 1));
    });
    return std::string(value);
}

double ScaleFactor(std::string_view text, double unit) {
    return GoodFactor(text, unit).value_or(1.0);
}

double ScreenScaleFactor(std::string_view factors, std::string_view name, int index) {
    // As Qt: an entry that is no positive number is dropped and takes no
    // place; one without a name (or with an empty one) is for the screen at
    // its place; entries apply in their order, so a later one wins.
    double factor = 1.0;
    int place = 0;
    Split(factors, ';', [&](std::string_view entry) {
        const auto equals = entry.rfind('=');
        const bool named = equals != std::string_view::npos;
        const std::string_view value = named ? entry.substr(equals + 1) : entry;
        const std::optional<double> number = Number(value);
        if (!number || !(*number > 0)) return;
        const std::string_view entryName = named ? entry.substr(0, equals) : std::string_view();
        if (entryName.empty() ? place == index : entryName == name) {
            factor = GoodFactor(value, 1.0).value_or(factor);
        }
        ++place;
    });
    return factor;
}

double DisplayScale(const DesktopScaleTexts& texts, std::string_view screenName, int screenIndex) {
    const double scale = ScaleFactor(XResourceValue(texts.Resources, "Xft.dpi"), 96.0) *
                         ScaleFactor(texts.ScaleFactor, 1.0) *
                         ScreenScaleFactor(texts.ScreenFactors, screenName, screenIndex);
    return std::clamp(scale, 1.0, MaxDisplayScale);
}

}  // namespace dialvane
