// The popup menu's rows, their keyboard letters and the matching of chosen captions.

#include "shell/menu_model.h"

#include <cctype>
#include <set>

namespace dialvane {

MenuTable FillMenuModel(const std::string& startCaption) {
    // clang-format off
    const char* const captions[10] = {
        "Visibility", "Format", "Transparency", "Show the Taskmanager", nullptr,
        "Always on top", "Default location", "Smooth pointing", "Exit", "About",
    };
    // clang-format on
    MenuTable menu{};
    for (int row = 0; row < 10; ++row) {
        menu[row].Caption = captions[row] ? captions[row] : startCaption;
    }
    for (int row : {RowStartWithSystem, RowAlwaysOnTop, RowDefaultLocation, RowSmoothPointing}) {
        menu[row].Toggles = true;
    }
    menu[RowVisibility].SubCaptions = {"Show", "Hide"};
    menu[RowFormat].SubCaptions = {"Small", "Large"};
    menu[RowTransparency].SubCaptions[0] = "0 %";
    for (int k = 1; k <= 4; ++k)
        menu[RowTransparency].SubCaptions[k] = std::to_string(20 * k) + "%";
    return menu;
}

std::string LastChars(const std::string& caption, size_t n) {
    return caption.size() <= n ? caption : caption.substr(caption.size() - n);
}

int MatchRow(const MenuTable& menu, const std::string& caption) {
    const std::string tail = LastChars(caption, RowTailLength);
    for (int row = 0; row < int(menu.size()); ++row) {
        if (LastChars(menu[row].Caption, RowTailLength) == tail) return row;
    }
    return -1;
}

int MatchSubItem(const MenuLine& row, const std::string& caption) {
    const std::string tail = LastChars(caption, SubItemTailLength);
    for (int k = 0; k < SubItemCount(row); ++k) {
        if (LastChars(row.SubCaptions[k], SubItemTailLength) == tail) return k;
    }
    return -1;
}

std::vector<std::string> WithMenuLetters(const std::vector<std::string>& captions,
                                         size_t tailLength) {
    std::set<char> taken;
    std::vector<std::string> marked;
    for (const std::string& caption : captions) {
        std::string out = caption;
        // A marker at i leaves the last tailLength characters as they were.
        for (size_t i = 0; i + tailLength <= caption.size(); ++i) {
            const auto c = static_cast<unsigned char>(caption[i]);
            if (c >= 0x80 || !std::isalnum(c)) continue;
            if (!taken.insert(char(std::tolower(c))).second) continue;
            out = caption.substr(0, i) + '&' + caption.substr(i);
            break;
        }
        marked.push_back(out);
    }
    return marked;
}

int SubItemCount(const MenuLine& row) {
    int k = 0;
    while (k < int(row.SubCaptions.size()) && !row.SubCaptions[k].empty()) ++k;
    return k;
}

}  // namespace dialvane
