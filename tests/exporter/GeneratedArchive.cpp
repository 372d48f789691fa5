// Generated archives for the exporter's tests.
#include "GeneratedArchive.h"

#include "tools/jet/SqliteToMdb.h"

#include <sqlite3.h>

#include <stdexcept>

namespace testsupport {

// Generates an archive as a SQLite file and converts that file to Quarvo.mdb, so a test can export
// the one and query the other for the expected rows. The SQLite file has to be written first,
// because the conversion reads it. SmallArchiveOptions gives GenerateArchive a fixed seed, and
// QueryRows opens the SQLite copy read-only and returns its values as text.
GeneratedArchive GenerateArchive(const std::string &folder, const velmo::Options &options) {
    GeneratedArchive a;
    a.folder = folder;
    a.sqlitePath = folder + "/archive.sqlite";
    a.mdbPath = folder + "/Quarvo.mdb";
    a.plan = velmo::GenerateSqlite(options, a.sqlitePath);
    jet::ConvertSqliteToMdb(a.sqlitePath, a.mdbPath);
    return a;
}

velmo::Options SmallArchiveOptions() {
    velmo::Options o;
    o.seed = 7;
    o.sizes = velmo::Normalised(velmo::Sizes{1, 1, 1, 1});
    return o;
}

std::vector<std::vector<std::string>> QueryRows(const std::string &sqlitePath, const std::string &sql) {
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(sqlitePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 usually hands back a handle even when it fails, so it is closed here
        // too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + sqlitePath);
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // Copied before the close, which ends the life of SQLite's own message buffer.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message + ": " + sql);
    }
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto *text = sqlite3_column_text(stmt, i);
            row.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

} // namespace testsupport
