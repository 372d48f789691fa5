// Page 0 of a Jet 4 file: the database header, partly RC4-encrypted.
#pragma once

#include <cstdint>
#include <vector>

namespace jet {

// Jet 4 version, code page 1252, general sort order, no database key (pages
// are not encrypted) and no password; `creationDate` (days since 1899-12-30,
// 0 for none) also masks the empty password as Access does.
std::vector<uint8_t> BuildHeaderPage(double creationDate);

} // namespace jet
