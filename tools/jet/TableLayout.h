// How a table sits in a Jet 4 file: column numbers, type codes, offsets of
// fixed columns in a row, indexes of variable columns; built from a TableDef
// after checking what Access would refuse.
#pragma once

#include "tools/jet/TableDef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

struct ColumnLayout {
    std::string name;
    std::vector<uint16_t> nameUnits; // UTF-16
    JetType type = JetType::Long;
    uint8_t code = 0;         // Jet column type code
    bool fixed = false;       // stored in the fixed area (and Boolean)
    uint16_t size = 0;        // fixed: bytes in the row; Text: 2 x characters
    uint16_t fixedOffset = 0; // fixed columns other than Boolean
    uint16_t varIndex = 0;    // variable columns: position; fixed: variable columns before
    int maxUnits = 0;         // Text: characters allowed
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

// Whether two object names are the same to Access (ASCII letters compare
// without regard to case).
bool SameJetName(const std::string &a, const std::string &b);

} // namespace jet
