// Owning wrappers of an SQLite connection and a prepared statement, with
// SQLite's failures turned into ArchiveError (missing table, missing column
// or bad query, or a failure of the work database itself).
#pragma once

#include <sqlite3.h>

#include <string>

namespace archive {

class SqliteStatement;

class SqliteConnection {
public:
    // Opens a private temporary database kept on disk (SQLite deletes it on
    // close; small contents never leave the page cache).
    SqliteConnection();
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    sqlite3 *Get() const { return db_; }
    // Runs statements that return no rows.
    void Execute(const std::string &sql);
    // Prepares one statement; ArchiveError (with the query in the text) when
    // it names a missing table or column or does not parse.
    SqliteStatement Prepare(const std::string &sql);
    // Throws the work-database error for a failed call.
    [[noreturn]] void Fail(const std::string &doing) const;

private:
    sqlite3 *db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
    SqliteStatement(SqliteStatement &&other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    ~SqliteStatement() { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    sqlite3_stmt *Get() const { return stmt_; }
    // One step: true with a row, false when done; ArchiveError on failure.
    bool Step();
    void Reset();
    // Finalizes now (the destructor does it otherwise).
    void Finalize();

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_;
};

// An SQL name in double quotes, inner quotes doubled.
std::string QuoteName(const std::string &name);

} // namespace archive
