// Writes the tables of an SQLite database into a new Jet 4 file. Each SQLite
// column declares its Jet type by name ("Long", "Text(50)", "Memo", ... as in
// exporter/JetTypes.h) and holds its values in that file's convention; the
// column declared PRIMARY KEY (or the columns named in the options) becomes
// the Jet table's "PrimaryKey" index. Tables keep the order they were created
// in, rows the order SQLite returns them in.
#pragma once

#include "tools/jet/MdbWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace jet {

struct ConvertOptions {
    // Table name -> primary key columns, replacing what SQLite declares.
    std::map<std::string, std::vector<std::string>> primaryKeys;
    WriterOptions writer;
};

struct ConvertedTable {
    std::string name;
    uint32_t rows = 0;
};

// Converts `sqlitePath` (opened read-only) into `mdbPath`; WriteError names
// the table, row and column of any value or declaration the Jet file cannot
// hold, and no output file is left behind then.
std::vector<ConvertedTable> ConvertSqliteToMdb(const std::string &sqlitePath, const std::string &mdbPath,
                                               const ConvertOptions &options = ConvertOptions());

} // namespace jet
