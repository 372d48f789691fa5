// The SQLite work database where the archive's queries run: each archive
// table is loaded at most once, when a query or a table recordset first
// needs it, into a table of the same name whose columns declare their Jet
// type (exporter/JetTypes.h) and compare texts with JETTEXT. The database is
// a private temporary file with a small fixed page cache, so the memory it
// needs does not grow with the archive.
#pragma once

#include "exporter/MdbArchive.h"
#include "exporter/Sqlite.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace archive {

struct LoadedTable {
    std::string name; // the archive's spelling
    long rows = 0;
    bool keyRead = false;
    std::vector<ArchiveColumn> primaryKey; // columns of the index "PrimaryKey"
    bool keyIndexed = false;
};

class WorkDatabase {
public:
    // Opens the archive (ArchiveError when it cannot be read) and creates
    // the empty work database.
    explicit WorkDatabase(const std::string &archivePath);
    WorkDatabase(const WorkDatabase &) = delete;
    WorkDatabase &operator=(const WorkDatabase &) = delete;

    // Loads every archive table that the query names and is not loaded yet.
    void LoadTablesOf(const std::string &sql);
    // A table by name in any case, loaded if needed; ArchiveError when the
    // archive has no such table.
    LoadedTable &Table(const std::string &name);
    // Reads the table's primary key once (from the archive's index).
    void ReadPrimaryKey(LoadedTable &table);
    SqliteConnection &Sql() { return sql_; }

    // The rows that loading the tables these queries or table names name
    // would read, as the archive's definitions count them; loaded tables
    // count nothing, and so does a definition that cannot be read (its load
    // reports the damage). Reads no row.
    long RowsToLoad(const std::vector<std::string> &sqlOrTables);
    // Called while tables load, every thousand rows and at each table's
    // end, with the rows read from the archive so far; outside the capture
    // of the archive library's lines, so it may print.
    void OnRowsRead(std::function<void(long rows)> observer) { rowsObserver_ = std::move(observer); }

private:
    LoadedTable &Load(const std::string &archiveName);

    MdbArchive archive_;
    SqliteConnection sql_;
    std::map<std::string, LoadedTable> loaded_; // by archive spelling
    std::function<void(long rows)> rowsObserver_;
    long rowsRead_ = 0;
    void RowsRead();
};

} // namespace archive
