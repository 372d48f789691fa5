// Text as Jet 4 stores it: UTF-16LE, optionally in Jet's compressed form
// (bytes FF FE, then one byte per character whose high byte is zero; a zero
// byte switches between one-byte and two-byte characters).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace jet {

// A value the Jet format cannot hold, or that breaks the writer's input
// convention; the message says which and why.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes strict UTF-8 into UTF-16 code units (characters outside the BMP
// become surrogate pairs, as Access stores them). Throws WriteError on
// malformed UTF-8 and on U+0000, which the readers take for the end of text.
void Utf8ToUtf16(std::string_view utf8, std::vector<uint16_t> &units);

// Appends the stored bytes of `units` to `out`: the compressed form when
// `allowCompression` is set and it is shorter, UTF-16LE otherwise. A text that
// starts with U+FEFF is always written compressed, since its plain bytes would
// read as the compression mark; WriteError when that is impossible.
void EncodeJetText(const std::vector<uint16_t> &units, bool allowCompression, std::vector<uint8_t> &out);

} // namespace jet
