// The generator's output side: an SQLite database created from the Velmo
// schema, and one row inserter per table that binds values in column order.
//
// Each setter names the column it fills and uses the setter of its Jet type,
// so a value given to the wrong column or in the wrong type, a missing value
// or a text longer than its column is a std::logic_error at once rather than
// a silently shifted archive. Values are stored in the convention of
// exporter/JetTypes.h (Currency as ten-thousandths, dates as Jet day numbers).
#pragma once

#include "tools/velmo/VelmoSchema.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmo {

class SqliteOutput {
public:
    // Creates the database file (an existing file is replaced) and opens one
    // transaction for the whole generation.
    explicit SqliteOutput(const std::string &path);
    ~SqliteOutput();
    SqliteOutput(const SqliteOutput &) = delete;
    SqliteOutput &operator=(const SqliteOutput &) = delete;

    void Execute(const std::string &sql);
    long CountRows(const std::string &table);
    // Commits the generation; the file is complete after this call.
    void Commit();
    sqlite3 *Handle() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

class RowInserter {
public:
    // Creates the table (without the columns in `omit`) and prepares its INSERT.
    RowInserter(SqliteOutput &out, const TableDef &table, std::vector<std::string> omit = {});
    ~RowInserter();
    RowInserter(const RowInserter &) = delete;
    RowInserter &operator=(const RowInserter &) = delete;

    RowInserter &Null(const char *column);
    RowInserter &Boolean(const char *column, bool value);
    RowInserter &Byte(const char *column, int value);
    RowInserter &Integer(const char *column, int value);
    RowInserter &Long(const char *column, int64_t value);
    // Ten-thousandths of the unit: 12.5 is 125000.
    RowInserter &Currency(const char *column, int64_t tenThousandths);
    RowInserter &Single(const char *column, float value);
    RowInserter &Double(const char *column, double value);
    // Jet day number (days since 1899-12-30, time as the fraction).
    RowInserter &Date(const char *column, double jetDay);
    RowInserter &Text(const char *column, std::string_view utf8);
    RowInserter &Memo(const char *column, std::string_view utf8);
    // Inserts the row once every column has its value.
    void Insert();
    long Rows() const { return rows_; }

private:
    int Next(const char *column, jet::JetType type);

    SqliteOutput &out_;
    const TableDef &table_;
    std::vector<const ColumnDef *> columns_;
    std::vector<std::string> omit_;
    sqlite3_stmt *insert_ = nullptr;
    size_t next_ = 0;
    long rows_ = 0;
};

// Jet day number of a calendar date and time of day (dates from 1900 on).
double JetDay(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace velmo
