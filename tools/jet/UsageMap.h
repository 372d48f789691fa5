// Usage maps: the rows that tell a reader which pages belong to a table (its
// data pages, or the long-value pages of its memo columns), and the header
// page of the file.
#pragma once

#include "tools/jet/PageFile.h"

#include <cstdint>
#include <vector>

namespace jet {

// Builds the map row listing `pages` (ascending): an inline bitmap when they
// span at most 512 pages, otherwise a row of pointers to usage-map pages
// (type 0x05), which are allocated and written here. An empty list gives the
// all-zero inline map.
std::vector<uint8_t> BuildUsageMap(const std::vector<uint32_t> &pages, PageFile &file);

// Page 0: Jet 4 version, code page 1252, general sort order, no database key
// and no password; `creationDate` (days since 1899-12-30, 0 for none) also
// masks the empty password as Access does.
std::vector<uint8_t> BuildHeaderPage(double creationDate);

} // namespace jet
