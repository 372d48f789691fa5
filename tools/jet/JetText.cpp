// UTF-8 decoding and Jet 4 text compression.
#include "tools/jet/JetText.h"

namespace jet {

namespace {
// Being noreturn lets the branch for a bad lead byte leave `extra` and `min` unset.
[[noreturn]] void BadUtf8() { throw WriteError("text is not valid UTF-8"); }

// A unit fits the one-byte form when its high byte is zero; a unit whose low
// byte is zero fits no compressed form (the zero byte would switch modes).
bool OneByte(uint16_t u) { return (u >> 8) == 0; }
bool Compressible(uint16_t u) { return (u & 0xFF) != 0; }
} // namespace

void Utf8ToUtf16(std::string_view utf8, std::vector<uint16_t> &units) {
    units.clear();
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        uint32_t c = s[i];
        if (c < 0x80) {
            if (c == 0) throw WriteError("text holds the character U+0000, which Jet readers take for its end");
            units.push_back(static_cast<uint16_t>(c));
            ++i;
            continue;
        }
        int extra;
        uint32_t min;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            c &= 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            c &= 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            c &= 0x07;
            min = 0x10000;
        } else
            BadUtf8();
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is refused before anything past it is read.
        if (i + extra >= n) BadUtf8();
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) BadUtf8();
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        // `min` refuses overlong forms: C0 80 decodes to 0, below 0x80, so U+0000 cannot slip past
        // the check above. Encoded surrogates are refused too.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) BadUtf8();
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits give D83D, the lower ten DE00.
            c -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(c));
        }
        i += extra + 1;
    }
}

void EncodeJetText(const std::vector<uint16_t> &units, bool allowCompression, std::vector<uint8_t> &out) {
    const bool startsWithBom = !units.empty() && units[0] == 0xFEFF;
    bool canCompress = allowCompression || startsWithBom;
    // Counts the FF FE mark first, then mirrors the writing loop below, switch bytes included; the
    // two loops must change together. "ABC" takes 2 + 3 = 5 bytes against 6 plain, while "AB"
    // takes 4 against 4 and stays plain.
    size_t compressedSize = 2;
    bool oneByteMode = true;
    for (uint16_t u : units) {
        // One such unit, for example U+0100, rules out compression for the whole text; the size
        // counted so far is then not used.
        if (!Compressible(u)) {
            canCompress = false;
            break;
        }
        if (OneByte(u) != oneByteMode) {
            ++compressedSize;
            oneByteMode = !oneByteMode;
        }
        compressedSize += oneByteMode ? 1 : 2;
    }
    const size_t plainSize = units.size() * 2;
    if (startsWithBom && !canCompress)
        throw WriteError(
            "a text that starts with U+FEFF and holds a character whose low byte is zero cannot be stored");
    // An empty text fails the size test, 2 against 0, and appends nothing, not even the mark.
    if (canCompress && (compressedSize < plainSize || startsWithBom)) {
        out.push_back(0xFF);
        out.push_back(0xFE);
        oneByteMode = true;
        for (uint16_t u : units) {
            // The switch byte goes out before the unit that needs it: "ABCDE" followed by U+0416
            // becomes FF FE 41 42 43 44 45 00 16 04.
            if (OneByte(u) != oneByteMode) {
                out.push_back(0);
                oneByteMode = !oneByteMode;
            }
            out.push_back(static_cast<uint8_t>(u));
            if (!oneByteMode) out.push_back(static_cast<uint8_t>(u >> 8));
        }
        return;
    }
    for (uint16_t u : units) {
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
}

} // namespace jet
