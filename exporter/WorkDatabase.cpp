// Loading archive tables into the SQLite work database.
#include "exporter/WorkDatabase.h"

#include "exporter/ArchiveErrors.h"
#include "exporter/JetCollation.h"
#include "exporter/JetSql.h"

#include <set>

namespace archive {

namespace {

// Builds one column of the CREATE TABLE text. A Text column of length 50 becomes its quoted name,
// the Jet type name, "(50)" and the collation. Declaring the collation here makes SQLite use it
// for comparisons and sorting on that column without the query having to name it.
std::string Declaration(const ArchiveColumn &column) {
    std::string decl = QuoteName(column.name) + " " + jet::JetTypeName(column.type);
    if (column.type == jet::JetType::Text) decl += "(" + std::to_string(column.textLength) + ")";
    if (column.type == jet::JetType::Text || column.type == jet::JetType::Memo)
        decl += std::string(" COLLATE ") + kJetTextCollation;
    return decl;
}

// `index` counts from 1, as SQLite's parameters do. SQLITE_STATIC means that SQLite keeps the
// pointer and makes no copy, so the text of `v` must stay unchanged until the statement has been
// stepped. Load keeps to this by stepping each row before it reads the next into the same vector.
void Bind(sqlite3_stmt *stmt, int index, const Value &v) {
    if (v.isNull) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.type) {
    case jet::JetType::Single:
        sqlite3_bind_double(stmt, index, v.single);
        break;
    case jet::JetType::Double:
    case jet::JetType::DateTime:
        sqlite3_bind_double(stmt, index, v.real);
        break;
    case jet::JetType::Text:
    case jet::JetType::Memo:
        sqlite3_bind_text(stmt, index, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_int64(stmt, index, v.integer);
        break;
    }
}

} // namespace

// The archive is a member declared before the connection, so it is opened first: an archive that
// cannot be read throws before any work database exists.
WorkDatabase::WorkDatabase(const std::string &archivePath) : archive_(archivePath) {
    if (!RegisterJetFunctions(sql_.Get())) sql_.Fail("registering its functions");
    // A throwaway file: no journal, no syncing. Pages of 16 KiB make the
    // loads and the scans cheaper; the cache is a fixed 8 MiB whatever the
    // archive's size (the system's file cache holds the rest).
    sql_.Execute("PRAGMA page_size=16384; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=FILE;"
                 "PRAGMA cache_size=-8192; PRAGMA locking_mode=EXCLUSIVE");
}

void WorkDatabase::LoadTablesOf(const std::string &sql) {
    for (const auto &name : SqlNames(sql)) {
        // A name that matches no archive table comes back empty and is passed over. The lookup in
        // `loaded_` uses the archive's spelling, so two spellings of one table in a query load it
        // once.
        std::string table = archive_.FindTable(name);
        if (!table.empty() && !loaded_.count(table)) Load(table);
    }
}

// The reference stays valid while further tables load, because inserting into a std::map does not
// move its entries.
LoadedTable &WorkDatabase::Table(const std::string &name) {
    std::string table = archive_.FindTable(name);
    if (table.empty()) throw ArchiveError(kErrNoSuchTable, "The archive has no table '" + name + "'.");
    auto it = loaded_.find(table);
    return it != loaded_.end() ? it->second : Load(table);
}

void WorkDatabase::ReadPrimaryKey(LoadedTable &table) {
    if (table.keyRead) return;
    auto reader = archive_.OpenTable(table.name);
    // The outer loop follows the key, so `primaryKey` keeps the index's column order and not the
    // table's.
    for (const auto &keyName : reader->PrimaryKey())
        for (const auto &column : reader->Columns())
            if (column.name == keyName) table.primaryKey.push_back(column);
    // Set for a table without a primary key too, so an empty `primaryKey` does not make the
    // archive be opened again.
    table.keyRead = true;
}

// Each entry is tried as a table name first and as Jet SQL only when no table has that name. The
// set counts a table once: 500 rows named by two queries add 500, not 1000.
long WorkDatabase::RowsToLoad(const std::vector<std::string> &sqlOrTables) {
    std::set<std::string> tables;
    for (const auto &text : sqlOrTables) {
        const std::string table = archive_.FindTable(text);
        if (!table.empty()) {
            tables.insert(table);
            continue;
        }
        for (const auto &name : SqlNames(TranslateJetSql(text))) {
            const std::string named = archive_.FindTable(name);
            if (!named.empty()) tables.insert(named);
        }
    }
    long rows = 0;
    for (const auto &table : tables) {
        if (loaded_.count(table)) continue;
        try {
            rows += static_cast<long>(archive_.DefinedRows(table));
        } catch (const ArchiveError &) {
            // Counted as empty: loading the table says what is damaged.
        }
    }
    return rows;
}

void WorkDatabase::RowsRead() {
    if (!rowsObserver_) return;
    // The pause is a local object, so it lasts until the observer returns or throws. An exception
    // from the observer passes through Load, which then drops the table it was filling.
    LibraryOutput::Pause pause;
    rowsObserver_(rowsRead_);
}

// Creates the table, then fills it through one prepared INSERT. The entry joins `loaded_` only
// after the COMMIT, so a table whose load failed is not taken for a loaded one.
LoadedTable &WorkDatabase::Load(const std::string &archiveName) {
    auto reader = archive_.OpenTable(archiveName);
    const auto &columns = reader->Columns();
    std::string create = "CREATE TABLE " + QuoteName(archiveName) + " (";
    std::string insert = "INSERT INTO " + QuoteName(archiveName) + " VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) {
        create += (i ? ", " : "") + Declaration(columns[i]);
        insert += i ? ", ?" : "?";
    }
    if (columns.empty()) {
        // A table whose columns are all of kinds not carried keeps its rows.
        create += "\"\"";
        // There is nothing to bind in this case: each step adds one row of nulls, and row counts
        // still match the archive.
        insert = "INSERT INTO " + QuoteName(archiveName) + " DEFAULT VALUES";
    } else {
        insert += ")";
    }
    sql_.Execute(create + ")");
    // One transaction holds all the rows; otherwise SQLite would commit after each INSERT.
    sql_.Execute("BEGIN");
    LoadedTable table;
    table.name = archiveName;
    try {
        SqliteStatement stmt = sql_.Prepare(insert);
        std::vector<Value> row;
        while (reader->Next(row)) {
            for (size_t i = 0; i < row.size(); ++i) Bind(stmt.Get(), static_cast<int>(i + 1), row[i]);
            stmt.Step();
            stmt.Reset();
            ++table.rows;
            // `rowsRead_` runs on across tables. After a first table of 700 rows, a second of 2500
            // reports at 1000, 2000 and 3000, and the call after the loop reports 3200.
            if (++rowsRead_ % 1000 == 0) RowsRead();
        }
        RowsRead();
        stmt.Finalize();
        sql_.Execute("COMMIT");
    } catch (...) {
        // The results of both calls are ignored, so the exception that reaches the caller is the
        // one that stopped the load.
        sqlite3_exec(sql_.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(sql_.Get(), ("DROP TABLE IF EXISTS " + QuoteName(archiveName)).c_str(), nullptr, nullptr, nullptr);
        throw;
    }
    return loaded_.emplace(archiveName, std::move(table)).first->second;
}

} // namespace archive
