// The popup menu's keyboard letters and the matching of chosen captions.

#include "shell/menu_captions.h"

#include <cctype>
#include <set>

namespace dialvane {

std::string LastChars(const std::string& caption, size_t n) {
    return caption.size() <= n ? caption : caption.substr(caption.size() - n);
}

int MatchCaption(const std::vector<std::string>& captions, const std::string& chosen,
                 size_t tailLength) {
    const std::string tail = LastChars(chosen, tailLength);
    for (int i = 0; i < int(captions.size()); ++i) {
        if (LastChars(captions[i], tailLength) == tail) return i;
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

}  // namespace dialvane
