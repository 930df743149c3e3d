#pragma once
// The display scale a Linux desktop announces, worked out from its texts:
// the X resource database (Xft.dpi), QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS. No system calls: the caller reads them.

#include <string>
#include <string_view>

namespace dialvane {

// The largest scale the gauge is drawn at (768 dpi; the core goes no further).
inline constexpr double MaxDisplayScale = 8.0;

// The value of the entry `name` in an X resource database as the root
// window's RESOURCE_MANAGER holds it ("Xft.dpi:\t192" lines), with the
// blanks around it removed; the last entry wins. "" when there is none.
std::string XResourceValue(std::string_view database, std::string_view name);

// `text` as a decimal number ("2", "1.5", " 144 ") divided by `unit`; 1 when
// it is empty, not wholly a number, not finite, or the factor lies outside
// [1 / MaxDisplayScale, MaxDisplayScale].
double ScaleFactor(std::string_view text, double unit);

// The factor that QT_SCREEN_SCALE_FACTORS gives the screen named `name`,
// the `index`th of the display, read as Qt reads the list: "name=factor"
// entries by name, plain ones ("2;1.5") by their place among the entries
// that are positive numbers; a later entry for the screen wins. 1 when there
// is no good one.
double ScreenScaleFactor(std::string_view factors, std::string_view name, int index);

// What the desktop announces for one screen.
struct DesktopScaleTexts {
    std::string Resources;      // the RESOURCE_MANAGER text
    std::string ScaleFactor;    // QT_SCALE_FACTOR
    std::string ScreenFactors;  // QT_SCREEN_SCALE_FACTORS
};

// Xft.dpi / 96 times QT_SCALE_FACTOR times the screen's factor, each bad or
// missing one counting as 1, kept within [1, MaxDisplayScale]: the gauge is
// never drawn below its own size.
double DisplayScale(const DesktopScaleTexts& texts, std::string_view screenName, int screenIndex);

}  // namespace dialvane
