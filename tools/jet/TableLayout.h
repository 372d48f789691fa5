// How a table sits in a Jet 4 file: column numbers, type codes, offsets of
// fixed columns in a row, indexes of variable columns; built from a TableDef
// after checking what Access would refuse.
#pragma once

#include "tools/jet/PageFile.h"
#include "tools/jet/TableDef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

struct ColumnLayout {
    std::string name;
    std::vector<uint16_t> nameUnits; // UTF-16
    JetType type = JetType::Long;
    uint8_t code = 0;          // Jet column type code
    bool fixed = false;        // stored in the fixed area (and Boolean)
    uint16_t size = 0;         // fixed: bytes in the row; Text: 2 x characters
    uint16_t fixedOffset = 0;  // fixed columns other than Boolean
    uint16_t varIndex = 0;     // variable columns: position; fixed: variable columns before
    int maxUnits = 0;          // Text: characters allowed
};

struct TableLayout {
    std::string name;
    std::vector<uint16_t> nameUnits;
    std::vector<ColumnLayout> columns; // column number = position
    uint16_t fixedSize = 0;
    uint16_t varCount = 0;
    std::vector<uint16_t> primaryKey; // column numbers
    bool system = false;
};

// Checks a table definition (names, types, text lengths, key columns) and lays
// it out; WriteError names the table and the problem.
TableLayout MakeTableLayout(const TableDef &def);

// The catalog table MSysObjects with the columns both readers need
// (Id, Name, Type, Flags, LvProp).
TableLayout MakeCatalogLayout();

// Where a table's pieces are, filled in when the file is finished.
struct TableLinks {
    uint32_t rowCount = 0;
    uint32_t usedMap = 0;     // pg_row of the data pages' map
    uint32_t freeMap = 0;     // pg_row of the free-space map
    uint32_t longValueMap = 0; // pg_row of the long-value pages' map
    uint32_t emptyMap = 0;    // pg_row of an empty map (free lists, index)
};

// The table definition bytes: header (first 8 bytes of the first page
// included), columns, names, index definitions, long-value maps, FF FF.
std::vector<uint8_t> BuildTableDefinition(const TableLayout &layout, const TableLinks &links);

// Writes a table definition over `pageCount` consecutive pages from `first`.
void WriteTableDefinition(const std::vector<uint8_t> &tdef, uint32_t first, uint32_t pageCount, PageFile &file);

// Pages a table definition of `length` bytes needs.
uint32_t TableDefinitionPages(size_t length);

} // namespace jet
