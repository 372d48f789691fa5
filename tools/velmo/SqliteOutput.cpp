// SQLite output of the generator.
#include "tools/velmo/SqliteOutput.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace velmo {

namespace {
// Counts every byte that is not a UTF-8 continuation byte (binary 10xxxxxx), which gives
// characters rather than bytes: "Forlì" takes 6 bytes and counts 5.
size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Days since 1970-01-01 in the Gregorian calendar. January and February are moved to the end of
// the previous year, so the leap day is the last day of the counted year. 1899-12-30 gives era 4,
// yoe 299, doy 304 and the result -25569.
long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Integer division truncates towards zero; taking 399 off a negative year turns it into a
    // floor, so yoe stays within 0..399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // March is month 0 here; (153 * m + 2) / 5 gives the days before each month: 0, 31, 61, 92 and
    // so on.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
} // namespace

// Both dates go through the same day count, so its 1970 origin cancels out. 1900-01-01 at 18:00
// gives 2.75.
double JetDay(int year, int month, int day, int hour, int minute, int second) {
    const long days = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

SqliteOutput::SqliteOutput(const std::string &path) {
    // The result is ignored because a missing file is the normal case. An old file left in place
    // would make the later CREATE TABLE statements meet existing tables.
    std::remove(path.c_str());
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // still has to be closed, so the text is copied first.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot create " + path + ": " + message);
    }
    // Both settings have to come before BEGIN, since SQLite does not change them inside a
    // transaction. Without a journal there is no rollback to rely on, so GenerateSqlite deletes
    // the file when something fails.
    Execute("PRAGMA journal_mode = OFF");
    Execute("PRAGMA synchronous = OFF");
    Execute("BEGIN");
}

// Closing does not commit, so Commit has to be called before. The v2 call also accepts statements
// that are not finalized yet and puts off the real close until they are.
SqliteOutput::~SqliteOutput() { sqlite3_close_v2(db_); }

void SqliteOutput::Execute(const std::string &sql) {
    char *error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        // The message is allocated by SQLite and must go back through sqlite3_free, after the copy
        // above.
        sqlite3_free(error);
        throw std::runtime_error(message + " in: " + sql);
    }
}

// Runs on the connection that writes, so it sees rows not yet committed. The name goes between
// double quotes unchanged and must not contain one itself. A failed step returns -1, which matches
// no planned count.
long SqliteOutput::CountRows(const std::string &table) {
    const std::string sql = "SELECT COUNT(*) FROM \"" + table + "\"";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    const long rows = sqlite3_step(stmt) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(stmt, 0)) : -1;
    sqlite3_finalize(stmt);
    return rows;
}

void SqliteOutput::Commit() { Execute("COMMIT"); }

// Keeps references to `out` and `table`, and pointers to the table's columns, so both must outlive
// the inserter. The table is created first because SQLite can only prepare an INSERT for a table
// that exists.
RowInserter::RowInserter(SqliteOutput &out, const TableDef &table, std::vector<std::string> omit)
    : out_(out), table_(table), omit_(std::move(omit)) {
    out_.Execute(CreateTableSql(table_, omit_));
    std::string names, marks;
    for (const auto &column : table_.columns) {
        bool omitted = false;
        for (const auto &name : omit_) omitted = omitted || name == column.name;
        if (omitted) continue;
        columns_.push_back(&column);
        names += std::string(names.empty() ? "" : ", ") + "\"" + column.name + "\"";
        // Names, marks and columns_ grow together, so parameter n of the INSERT belongs to
        // columns_[n - 1].
        marks += marks.empty() ? "?" : ", ?";
    }
    const std::string sql = std::string("INSERT INTO \"") + table_.name + "\" (" + names + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v2(out_.Handle(), sql.c_str(), -1, &insert_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(out_.Handle())) + " in: " + sql);
}

RowInserter::~RowInserter() { sqlite3_finalize(insert_); }

// Checks that `column` is the one due and has the given type, then moves on and returns its bind
// index. SQLite counts parameters from 1, hence the increment before the return: with next_ at 2
// the result is 3. A 0 tells the setter to bind nothing.
int RowInserter::Next(const char *column, jet::JetType type) {
    if (next_ < columns_.size() && std::string_view(columns_[next_]->name) == column) {
        const ColumnDef &def = *columns_[next_];
        if (type != def.type)
            throw std::logic_error(std::string(table_.name) + "." + column + " is " + DeclaredType(def) + ", given a " +
                                   jet::JetTypeName(type));
        return static_cast<int>(++next_);
    }
    // An omitted column is accepted without moving next_, so the calling code can give the same
    // values whether or not the column exists.
    for (const auto &name : omit_)
        if (name == column) return 0;
    throw std::logic_error(std::string(table_.name) + ": value for " + column + " where " +
                           (next_ < columns_.size() ? columns_[next_]->name : "the end of the row") + " is due");
}

// Next wants a type, so the due column's own type is passed back to it. If another column is due,
// Long is only a filler: Next then returns 0 for an omitted column or throws.
RowInserter &RowInserter::Null(const char *column) {
    const bool due = next_ < columns_.size() && std::string_view(columns_[next_]->name) == column;
    if (due && columns_[next_]->type == jet::JetType::Boolean)
        throw std::logic_error(std::string(table_.name) + "." + column + ": a Boolean cannot be null");
    if (int at = Next(column, due ? columns_[next_]->type : jet::JetType::Long)) sqlite3_bind_null(insert_, at);
    return *this;
}

RowInserter &RowInserter::Boolean(const char *column, bool value) {
    if (int at = Next(column, jet::JetType::Boolean)) sqlite3_bind_int(insert_, at, value ? 1 : 0);
    return *this;
}

RowInserter &RowInserter::Byte(const char *column, int value) {
    // The range is checked before Next, so a bad value is reported even for an omitted column.
    if (value < 0 || value > 255) throw std::logic_error(std::string(column) + ": Byte out of range");
    if (int at = Next(column, jet::JetType::Byte)) sqlite3_bind_int(insert_, at, value);
    return *this;
}

RowInserter &RowInserter::Integer(const char *column, int value) {
    if (value < -32768 || value > 32767) throw std::logic_error(std::string(column) + ": Integer out of range");
    if (int at = Next(column, jet::JetType::Integer)) sqlite3_bind_int(insert_, at, value);
    return *this;
}

// Takes 64 bits so that a value too large for a Jet Long reaches the check instead of being cut at
// the call.
RowInserter &RowInserter::Long(const char *column, int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX) throw std::logic_error(std::string(column) + ": Long out of range");
    if (int at = Next(column, jet::JetType::Long)) sqlite3_bind_int64(insert_, at, value);
    return *this;
}

RowInserter &RowInserter::Currency(const char *column, int64_t tenThousandths) {
    if (int at = Next(column, jet::JetType::Currency)) sqlite3_bind_int64(insert_, at, tenThousandths);
    return *this;
}

RowInserter &RowInserter::Single(const char *column, float value) {
    if (int at = Next(column, jet::JetType::Single)) sqlite3_bind_double(insert_, at, static_cast<double>(value));
    return *this;
}

RowInserter &RowInserter::Double(const char *column, double value) {
    if (int at = Next(column, jet::JetType::Double)) sqlite3_bind_double(insert_, at, value);
    return *this;
}

RowInserter &RowInserter::Date(const char *column, double jetDay) {
    if (int at = Next(column, jet::JetType::DateTime)) sqlite3_bind_double(insert_, at, jetDay);
    return *this;
}

RowInserter &RowInserter::Text(const char *column, std::string_view utf8) {
    // Next advances next_, so the position is kept to find the column's definition afterwards.
    const size_t before = next_;
    if (int at = Next(column, jet::JetType::Text)) {
        const ColumnDef &def = *columns_[before];
        if (def.type == jet::JetType::Text && Utf8Length(utf8) > static_cast<size_t>(def.length))
            throw std::logic_error(std::string(table_.name) + "." + column + ": text longer than " +
                                   std::to_string(def.length) + " characters: " + std::string(utf8));
        // SQLITE_TRANSIENT makes SQLite copy the text at once; the view may point to a temporary
        // that is gone when Insert runs.
        sqlite3_bind_text(insert_, at, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

RowInserter &RowInserter::Memo(const char *column, std::string_view utf8) {
    if (int at = Next(column, jet::JetType::Memo))
        sqlite3_bind_text(insert_, at, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

// Requires that every column has been given. The reset is needed before SQLite accepts new
// bindings; it keeps the old ones, but they cannot leak into the next row because next_ must again
// run through all columns.
void RowInserter::Insert() {
    if (next_ != columns_.size())
        throw std::logic_error(std::string(table_.name) + ": no value for " + columns_[next_]->name);
    if (sqlite3_step(insert_) != SQLITE_DONE)
        throw std::runtime_error(std::string(table_.name) + ": " + sqlite3_errmsg(out_.Handle()));
    sqlite3_reset(insert_);
    next_ = 0;
    ++rows_;
}

} // namespace velmo
