// The tables of a Velmo archive (Quarvo.mdb) as the generator builds them:
// every table and column the exporter reads, with the Jet type a Velmo
// archive gives it and the primary key of each table. The list is data: one
// row per column, in the column order of the archive table.
//
// CreateTableSql turns a table into an SQLite CREATE TABLE in the shared Jet
// storage convention (exporter/JetTypes.h): each column declares its Jet type
// by name ("Long", "Text(50)", "Memo"...), the primary key is declared with
// PRIMARY KEY, and identifiers are double-quoted (a column is named "E-Mail").
#pragma once

#include "exporter/JetTypes.h"

#include <string>
#include <vector>

namespace velmo {

struct ColumnDef {
    const char *name;
    jet::JetType type;
    int length = 0; // characters, Text only
};

struct TableDef {
    const char *name;
    std::vector<ColumnDef> columns;
    std::vector<const char *> key;
    bool counted = true; // one of the 34 tables whose rows make up the exporter's total
};

// Every table of the archive, in the order the exporter writes their sections.
const std::vector<TableDef> &VelmoTables();

// The table of that name (exact spelling); throws std::out_of_range when none.
const TableDef &FindTable(const std::string &name);

// The declared type of a column as stored on SQLite ("Text(50)", "Currency").
std::string DeclaredType(const ColumnDef &column);

// CREATE TABLE for the table; columns named in `omit` are left out (an
// archive that Velmo has not updated lacks CliFor.NoteInBolla).
std::string CreateTableSql(const TableDef &table, const std::vector<std::string> &omit = {});

} // namespace velmo
