// The Windows-1252 code page, the one table of it that the exporter's parts
// share: the archive reader decodes Jet 3 texts with it, the value writer
// encodes the interchange file with it. Bytes below 0x80 are ASCII, bytes
// from 0xA0 are Latin-1; the table holds the characters of 0x80 to 0x9F.
#pragma once

#include <optional>

namespace cp1252 {

// The character of a byte. The five bytes the code page leaves undefined
// keep their own code point, as Windows converts them.
char32_t ToUnicode(unsigned char byte);

// The byte of a character; nothing for a character the code page cannot
// hold (the five undefined bytes' code points included).
std::optional<unsigned char> FromUnicode(char32_t c);

} // namespace cp1252
