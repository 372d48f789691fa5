// Jet text bytes to UTF-8.
#include "exporter/JetText.h"

#include "exporter/Windows1252.h"

#include <cstdint>

namespace archive {

namespace {

// Turns stored text bytes into UTF-8 along three paths: single bytes through the code page table
// for Jet 3, plain two-byte units for Jet 4, and Jet 4 text that switches between one-byte and
// two-byte runs. DecodeJetText picks the path from the version and the first two bytes, and
// characters that need encoding pass through AppendUtf8.
void AppendUtf8(uint32_t cp, std::string &out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UCS-2 little-endian code units; a valid surrogate pair becomes one
// character, a lone surrogate the replacement character.
void DecodeUcs2(const unsigned char *p, size_t units, std::string &out) {
    for (size_t i = 0; i < units; ++i) {
        uint32_t cu = p[2 * i] | (p[2 * i + 1] << 8);
        if (cu >= 0xD800 && cu <= 0xDBFF && i + 1 < units) {
            uint32_t lo = p[2 * i + 2] | (p[2 * i + 3] << 8);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                // For example D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hexadecimal; the
                // extra increment skips the low half just used.
                AppendUtf8(0x10000 + ((cu - 0xD800) << 10) + (lo - 0xDC00), out);
                ++i;
                continue;
            }
        }
        if (cu >= 0xD800 && cu <= 0xDFFF) cu = 0xFFFD;
        AppendUtf8(cu, out);
    }
}

} // namespace

void DecodeJetText(JetVersion version, const unsigned char *bytes, size_t size, std::string &out) {
    out.clear();
    if (version == JetVersion::Jet3) {
        for (size_t i = 0; i < size; ++i) {
            unsigned char c = bytes[i];
            if (c < 0x80)
                out += static_cast<char>(c);
            else
                AppendUtf8(cp1252::ToUnicode(c), out);
        }
        return;
    }
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        bool compressed = true;
        size_t i = 2;
        while (i < size) {
            // FF FE 41 00 AC 20 00 42 reads as "A€B": 41 is a one-byte character, 00 switches, AC
            // 20 is U+20AC, 00 switches back and 42 is again one byte.
            if (bytes[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                AppendUtf8(bytes[i], out);
                ++i;
            } else if (i + 1 < size) {
                // The run ends at a pair whose first byte is 00, which the outer loop then takes
                // as the switch. A single byte left at the end is dropped.
                size_t start = i;
                while (i + 1 < size && bytes[i] != 0) i += 2;
                DecodeUcs2(bytes + start, (i - start) / 2, out);
                if (i + 1 >= size && i < size) break;
            } else {
                break;
            }
        }
        return;
    }
    // Halving the size ignores an odd last byte.
    DecodeUcs2(bytes, size / 2, out);
}

} // namespace archive
