// UTF-8 to Windows-1252.
#include "exporter/Encoding.h"

#include "exporter/Windows1252.h"

#include <cstdint>

namespace travaso {

namespace {

// This is the one place where "?" comes from: both a character without a Windows-1252 byte and the
// U+FFFD that Decode returns for bad input end here.
char ByteOf(char32_t c) { return static_cast<char>(cp1252::FromUnicode(c).value_or('?')); }

// Decodes one code point at text[i]; advances i. Returns U+FFFD for an
// invalid sequence (one byte consumed).
char32_t Decode(std::string_view text, size_t &i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // extra is the number of bytes after the first, min the smallest code point that needs that
    // length.
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // is invalid.
    if (i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the first byte is consumed, so C3 41 gives "?" and then "A".
            ++i;
            return 0xFFFD;
        }
        // Each further byte adds six bits: C3 A9 gives 3 * 64 + 41 = E9, "é".
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, such as C0 80 for zero, values beyond Unicode and surrogates.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return c;
}

} // namespace

std::string ToWindows1252(std::string_view utf8) {
    std::string out;
    // No character takes more bytes in the output than in the input, so this reservation suffices.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        out.push_back(ByteOf(Decode(utf8, i)));
    }
    return out;
}

size_t Utf8Length(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++n) Decode(utf8, i);
    return n;
}

} // namespace travaso
