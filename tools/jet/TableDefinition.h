// Table definition (TDEF) pages: a table's columns, names, primary-key
// index definition and the pointers to its usage maps.
#pragma once

#include "tools/jet/PageFile.h"
#include "tools/jet/TableLayout.h"

#include <cstdint>
#include <vector>

namespace jet {

// Where a table's pieces are, filled in when the file is finished.
struct TableLinks {
    uint32_t rowCount = 0;
    uint32_t usedMap = 0;      // pg_row of the data pages' map
    uint32_t freeMap = 0;      // pg_row of the free-space map
    uint32_t longValueMap = 0; // pg_row of the long-value pages' map
    uint32_t emptyMap = 0;     // pg_row of an empty map (free lists, index)
};

// The table definition bytes: header (first 8 bytes of the first page
// included), columns, names, index definitions, long-value maps, FF FF.
std::vector<uint8_t> BuildTableDefinition(const TableLayout &layout, const TableLinks &links);

// Writes a table definition over `pageCount` consecutive pages from `first`.
void WriteTableDefinition(const std::vector<uint8_t> &tdef, uint32_t first, uint32_t pageCount, PageFile &file);

// Pages a table definition of `length` bytes needs.
uint32_t TableDefinitionPages(size_t length);

} // namespace jet
