// Usage maps: the rows that tell a reader which pages belong to a table (its
// data pages, or the long-value pages of its memo columns).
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

} // namespace jet
