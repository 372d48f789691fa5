// Text conversion for the interchange file: the archive gives UTF-8, the file
// holds Windows-1252, one byte per character. A character that Windows-1252
// cannot hold (and any byte sequence that is not valid UTF-8) becomes "?".
#pragma once

#include <string>
#include <string_view>

namespace travaso {

std::string ToWindows1252(std::string_view utf8);

// Number of characters (code points) in a UTF-8 text; an invalid byte counts
// as one character.
size_t Utf8Length(std::string_view utf8);

} // namespace travaso
