/*
 * Converts between the program's single-byte texts and UTF-8. Both directions share kHighControls,
 * indexed by Cp1252ToUtf8 and searched by ToByte; outside 0x80 to 0x9F a byte and its character
 * have the same number. What has no counterpart is replaced and never ends the conversion, so an
 * unassigned byte does not survive a round trip: it becomes U+FFFD and comes back as '?'.
 */
#include "platform/TextCodec.h"

#include <cstdint>

namespace {

// The characters of bytes 0x80 .. 0x9F; 0 where the code page has none.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Three bytes are the longest form, enough up to U+FFFF and so for the whole code page: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The byte of a character, or '?' when the code page has none.
char ToByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c) return char(0x80 + i);
    return '?';
}

} // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char b : text) {
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0) c = kHighControls[b - 0x80] ? kHighControls[b - 0x80] : 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    // Each step adds exactly one byte, so the limit never splits a character.
    while (i < text.size() && out.size() < maxBytes) {
        const auto lead = uint8_t(text[i]);
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1Fu : extra == 2 ? lead & 0x0Fu : lead & 0x07u;
        bool broken = extra < 0 || (extra > 0 && i + size_t(extra) >= text.size());
        for (int k = 1; !broken && k <= extra; ++k) {
            const auto next = uint8_t(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) broken = true;
            c = c << 6 | (next & 0x3Fu);
        }
        if (extra > 0 && c < 0x80) broken = true; // an over-long form of a plain character
        // Only the lead byte is given up: E2 followed by "AB" becomes "?AB", not a lone '?'.
        if (broken) {
            out += '?';
            ++i; // resynchronise on the next byte
            continue;
        }
        out += ToByte(c);
        i += size_t(extra) + 1;
    }
    return out;
}
