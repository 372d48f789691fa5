// SQLite connection and statement wrappers.
#include "exporter/Sqlite.h"

#include "exporter/Archive.h"
#include "exporter/ArchiveErrors.h"

#include <cstring>

namespace archive {

// Wraps a temporary SQLite database so that destructors release its handles and failures arrive as
// ArchiveError. Execute runs statements directly, while Prepare hands out a SqliteStatement to be
// stepped until Step gives false, and reset to run again. Faults of a query are thrown as
// kErrNoSuchTable or kErrQuery, those of the database as kErrWorkDatabase.
SqliteConnection::SqliteConnection() {
    // SQLite's count of the memory it holds takes a lock on every allocation,
    // and nothing here reads it: off, once, before SQLite starts (later calls
    // are refused and change nothing). A connection is used by one thread at
    // a time, so it needs no lock of its own either.
    static const int memoryCountOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memoryCountOff;
    int rc = sqlite3_open_v2("", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is null when SQLite had no memory for it; then only the result code can give
        // a text.
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // A failed open can still leave a handle, and the destructor does not run when the
        // constructor throws.
        sqlite3_close(db_);
        throw ArchiveError(kErrWorkDatabase, "Cannot create the work database: " + why + ".");
    }
    sqlite3_extended_result_codes(db_, 1);
}

// With close_v2 a statement still alive delays the real close until it is finalized.
SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

void SqliteConnection::Fail(const std::string &doing) const {
    throw ArchiveError(kErrWorkDatabase, "The work database failed while " + doing + ": " + sqlite3_errmsg(db_) + ".");
}

void SqliteConnection::Execute(const std::string &sql) {
    char *message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the free below, as the message belongs to SQLite.
        std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw ArchiveError(kErrWorkDatabase, "The work database failed: " + why + " (" + sql + ").");
    }
}

SqliteStatement SqliteConnection::Prepare(const std::string &sql) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        // Extended codes are on, so the low byte gives the basic one: 266, a read error, becomes
        // 10, SQLITE_IOERR.
        int code = sqlite3_errcode(db_) & 0xff;
        if (code == SQLITE_NOMEM || code == SQLITE_IOERR || code == SQLITE_FULL)
            throw ArchiveError(kErrWorkDatabase, "The work database failed: " + why + ".");
        // Tests that the message starts with these words; a missing column falls under kErrQuery.
        long number = why.rfind("no such table", 0) == 0 ? kErrNoSuchTable : kErrQuery;
        throw ArchiveError(number, "The query cannot run on the archive: " + why + " (" + sql + ").");
    }
    // Blank or comment-only SQL prepares without error but yields no statement.
    if (!stmt) throw ArchiveError(kErrQuery, "The query is empty.");
    return SqliteStatement(db_, stmt);
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept {
    // Without this test, assigning a statement to itself would finalize it.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        // The source's destructor then finalizes null, which does nothing.
        other.stmt_ = nullptr;
    }
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw ArchiveError(kErrWorkDatabase,
                       std::string("The work database failed while reading: ") + sqlite3_errmsg(db_) + ".");
}

void SqliteStatement::Reset() { sqlite3_reset(stmt_); }

void SqliteStatement::Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

std::string QuoteName(const std::string &name) {
    std::string out = "\"";
    for (char c : name) {
        // The name a"b comes out as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace archive
