// Decoding of the text bytes that a Jet archive stores, to UTF-8, by the
// archive's own rules and nothing from the environment: Jet 3 stores texts in
// the Windows-1252 code page, Jet 4 in UCS-2 little-endian, optionally
// "compressed" (a leading FF FE, then runs of one-byte Latin-1 characters
// and two-byte characters, each 00 byte switching between the two).
#pragma once

#include <cstddef>
#include <string>

namespace archive {

enum class JetVersion { Jet3, Jet4 };

// Appends the UTF-8 form of `size` stored bytes to `out` (cleared first).
void DecodeJetText(JetVersion version, const unsigned char *bytes, size_t size, std::string &out);

} // namespace archive
