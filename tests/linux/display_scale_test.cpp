// The display scale from the desktop's texts: the resource database, the
// scale variables, and what a bad or missing value counts as.

#include "linux/display_scale.h"

#include <gtest/gtest.h>

#include <string>

namespace dialvane {
namespace {

TEST(XResourceValueTest, TheLastEntryOfThatNameWithoutItsBlanks) {
    const struct {
        const char* database;
        const char* value;
    } cases[] = {
        {"Xft.dpi:\t192\n", "192"},                                      // as xrdb writes it
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", "144"},  // among others
        {"Xft.dpi:120", "120"},                                          // no blank, no newline
        {"  Xft.dpi :  96.5  \n", "96.5"},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", "192"},  // a later entry overrides
        {"Xft.dpix:\t192\nXXft.dpi:\t192\n", ""},  // other names
        {"Xft.dpi\t192\n", ""},                    // no colon
        {"Xft.dpi:\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XResourceValue(c.database, "Xft.dpi"), c.value) << c.database;
    }
}

TEST(ScaleFactorTest, ANumberOverItsUnitElseOne) {
    const struct {
        const char* text;
        double unit;
        double factor;
    } cases[] = {
        // Xft.dpi over 96
        {"192", 96, 2.0},
        {"144", 96, 1.5},
        {"120", 96, 1.25},
        {"168", 96, 1.75},
        {"96", 96, 1.0},
        {"96.5", 96, 96.5 / 96},
        {" 240 ", 96, 2.5},
        {"480", 96, 5.0},
        {"72", 96, 0.75},
        // bad or missing: 1
        {"", 96, 1.0},
        {"abc", 96, 1.0},
        {"192dpi", 96, 1.0},
        {"1 92", 96, 1.0},
        {"-2", 96, 1.0},
        {"0", 96, 1.0},
        {"-0", 96, 1.0},
        {"nan", 96, 1.0},
        {"inf", 96, 1.0},
        {"1e9", 96, 1.0},
        {"1e400", 96, 1.0},
        {"769", 96, 1.0},
        {"0x60", 96, 1.0},
        {"+192", 96, 1.0},
        {"11", 96, 1.0},
        // QT_SCALE_FACTOR as it is
        {"2", 1, 2.0},
        {"1.5", 1, 1.5},
        {"0.5", 1, 0.5},
        {"8", 1, 8.0},
        {"8.01", 1, 1.0},
        {"0.1", 1, 1.0},
        {"2,5", 1, 1.0},
        {"99999999999999999999", 1, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ScaleFactor(c.text, c.unit), c.factor)
            << '"' << c.text << "\" / " << c.unit;
    }
}

TEST(ScreenScaleFactorTest, ByNameOrByPlaceAsQtReadsTheList) {
    const struct {
        const char* factors;
        const char* name;
        int index;
        double factor;
    } cases[] = {
        {"2", "screen", 0, 2.0},
        {"2;1.5", "HDMI-1", 1, 1.5},
        {"2;1.5", "HDMI-1", 2, 1.0},  // no entry at that place
        {"DP-1=2;HDMI-1=1.5", "HDMI-1", 0, 1.5},
        {"DP-1=2;HDMI-1=1.5", "DP-1", 1, 2.0},
        {"DP-1=2", "DP-2", 0, 1.0},
        {"1.25;DP-1=2", "DP-1", 0, 2.0},      // the later entry wins
        {"DP-1=2;1.25", "HDMI-1", 1, 1.25},   // named entries take a place too
        {"DP-1=2;DP-1=abc", "DP-1", 0, 2.0},  // a bad entry changes nothing
        {"a=b=3", "a=b", 0, 3.0},             // the name ends at the last '='
        {"=2", "screen", 0, 2.0},             // an empty name counts by place
        {"abc;1.5", "screen", 0, 1.5},        // a bad entry takes no place
        {"DP-1=0;1.5", "screen", 0, 1.5},
        {"DP-1=9;1.5", "screen", 1, 1.5},  // a factor too large still takes its place
        {"", "screen", 0, 1.0},
        {"nan;-1;0", "screen", 1, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ScreenScaleFactor(c.factors, c.name, c.index), c.factor)
            << c.factors << " for " << c.name << " #" << c.index;
    }
}

TEST(DisplayScaleTest, TheProductOfTheFactorsNeverBelowOneNorAboveTheMost) {
    const struct {
        DesktopScaleTexts texts;
        double scale;
    } cases[] = {
        {{"", "", ""}, 1.0},
        {{"Xft.dpi:\t192\n", "", ""}, 2.0},
        {{"", "2", ""}, 2.0},
        {{"Xft.dpi:\t144\n", "", ""}, 1.5},
        {{"", "1.5", ""}, 1.5},
        {{"", "", "screen=1.5"}, 1.5},
        {{"Xft.dpi:\t120\n", "2", ""}, 2.5},
        {{"Xft.dpi:\t144\n", "2", "1.5"}, 4.5},
        {{"Xft.dpi:\t192\n", "0.5", ""}, 1.0},
        {{"Xft.dpi:\t192\n", "abc", "x"}, 2.0},  // a bad one counts as 1
        {{"Xft.dpi:\tnan\n", "1.25", ""}, 1.25},
        {{"Xft.dpi:\t72\n", "", ""}, 1.0},  // never drawn below its size
        {{"Xft.dpi:\t480\n", "4", ""}, MaxDisplayScale},
        {{"Xft.dpi:\t1e9\n", "1e9", "1e9"}, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DisplayScale(c.texts, "screen", 0), c.scale)
            << '"' << c.texts.Resources << "\" \"" << c.texts.ScaleFactor << "\" \""
            << c.texts.ScreenFactors << '"';
    }
}

}  // namespace
}  // namespace dialvane
