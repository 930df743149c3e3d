// Process names escaped into safe terminal text.

#include "linux/printable_name.h"

#include <cstdint>

namespace dialvane {

namespace {

struct Range {
    char32_t First;
    char32_t Last;
};

// Characters that draw nothing yet steer the text around them.
constexpr Range Invisible[] = {
    {0x0080, 0x009F},  // C1 controls (0x9B starts a command on some terminals)
    {0x061C, 0x061C},  // Arabic letter mark
    {0x200B, 0x200F},  // zero-width space and joiners, left-to-right and right-to-left marks
    {0x2028, 0x202E},  // line and paragraph separators, bidirectional embeddings and overrides
    {0x2060, 0x2064},  // word joiner, invisible operators
    {0x2066, 0x2069},  // bidirectional isolates
    {0xFEFF, 0xFEFF},  // zero-width no-break space
};

// Two columns on a terminal: East Asian wide and full-width characters.
constexpr Range Wide[] = {
    {0x1100, 0x115F},   {0x2329, 0x232A},   {0x2E80, 0x303E},   {0x3040, 0xA4CF},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// No column of their own: marks drawn over the character before them.
constexpr Range Combining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

// The C escapes of the controls that have one.
constexpr struct {
    char Byte;
    const char* Text;
} Named[] = {
    {'\a', "\\a"}, {'\b', "\\b"}, {'\t', "\\t"}, {'\n', "\\n"},
    {'\v', "\\v"}, {'\f', "\\f"}, {'\r', "\\r"},
};

template <size_t N>
bool In(const Range (&table)[N], char32_t c) {
    for (const Range& r : table) {
        if (c >= r.First && c <= r.Last) return true;
    }
    return false;
}

size_t CharWidth(char32_t c) {
    if (In(Combining, c)) return 0;
    return In(Wide, c) ? 2 : 1;
}

struct Decoded {
    size_t Length = 0;  // 0: no valid UTF-8 sequence starts here
    char32_t Code = 0;
};

// The character whose bytes start at `at`; only the shortest form of a
// scalar value counts as valid.
Decoded Decode(std::string_view s, size_t at) {
    const uint8_t lead = uint8_t(s[at]);
    if (lead < 0x80) return {1, lead};
    size_t length = 0;
    char32_t code = 0;
    uint8_t low = 0x80, high = 0xBF;  // the allowed second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return {};
    }
    if (s.size() - at < length) return {};
    for (size_t i = 1; i < length; ++i) {
        const uint8_t b = uint8_t(s[at + i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return {};
        code = (code << 6) | (b & 0x3F);
    }
    return {length, code};
}

void AppendHex(std::string& out, uint8_t byte) {
    static constexpr char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
}

// What one character of a name becomes.
struct Piece {
    size_t Length = 0;  // bytes of the name it stands for
    std::string Text;
    size_t Width = 0;
};

Piece NextPiece(std::string_view name, size_t at) {
    const char byte = name[at];
    if (byte == '\\') return {1, "\\\\", 2};
    if (uint8_t(byte) < 0x20 || byte == 0x7F) {
        for (const auto& n : Named) {
            if (n.Byte == byte) return {1, n.Text, 2};
        }
        Piece piece{1, {}, 4};
        AppendHex(piece.Text, uint8_t(byte));
        return piece;
    }
    const Decoded d = Decode(name, at);
    if (d.Length == 0) {
        // One byte at a time: the next one may start a valid character.
        Piece piece{1, {}, 4};
        AppendHex(piece.Text, uint8_t(byte));
        return piece;
    }
    if (In(Invisible, d.Code)) {
        Piece piece{d.Length, {}, 4 * d.Length};
        for (size_t i = 0; i < d.Length; ++i) AppendHex(piece.Text, uint8_t(name[at + i]));
        return piece;
    }
    return {d.Length, std::string(name.substr(at, d.Length)), CharWidth(d.Code)};
}

}  // namespace

std::string EscapeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t at = 0; at < name.size();) {
        const Piece piece = NextPiece(name, at);
        out += piece.Text;
        at += piece.Length;
    }
    return out;
}

size_t TextWidth(std::string_view escaped) {
    size_t width = 0;
    for (size_t at = 0; at < escaped.size();) {
        const Decoded d = Decode(escaped, at);
        width += d.Length == 0 ? 1 : CharWidth(d.Code);
        at += d.Length == 0 ? 1 : d.Length;
    }
    return width;
}

FittedName FitName(std::string_view name, size_t width) {
    FittedName whole{EscapeName(name), 0};
    whole.Width = TextWidth(whole.Text);
    if (whole.Width <= width) return whole;
    FittedName cut;
    if (width == 0) return cut;
    for (size_t at = 0; at < name.size();) {
        const Piece piece = NextPiece(name, at);
        if (cut.Width + piece.Width > width - 1) break;
        cut.Text += piece.Text;
        cut.Width += piece.Width;
        at += piece.Length;
    }
    cut.Text += '+';
    ++cut.Width;
    return cut;
}

}  // namespace dialvane
