// The exporter's door to the Velmo archive: a Jet (.mdb) file opened
// read-only, its tables loaded once into an SQLite work database where the
// archive's Jet SQL queries run. Values keep their Jet type.
//
// Every failure (missing, locked, unreadable or corrupt file, a query that
// names a missing column) throws ArchiveError with a number and a description
// (the numbers are in exporter/ArchiveErrors.h). libmdb may still crash on a
// damaged file, so the archive is read in a process of its own.
#pragma once

#include "exporter/JetTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace archive {

// One value read from the archive with its Jet type. Integer kinds (Byte,
// Integer, Long) and Currency (ten-thousandths) are in `integer`, Boolean in
// `integer` as 0 or 1, Single in `single`, Double and DateTime (Jet's day
// number) in `real`, Text and Memo in `text` as UTF-8. A Boolean is null only
// on the missing side of an outer join.
struct Value {
    bool isNull = true;
    jet::JetType type = jet::JetType::Long;
    int64_t integer = 0;
    float single = 0.0f;
    double real = 0.0;
    std::string text;
};

class ArchiveError : public std::runtime_error {
public:
    ArchiveError(long number, const std::string &description, const std::string &table = {})
        : std::runtime_error(description), number_(number), description_(description), table_(table) {}
    long Number() const { return number_; }
    const std::string &Description() const { return description_; }
    // The archive table the failure concerns (its archive spelling); empty
    // when it concerns the whole file.
    const std::string &Table() const { return table_; }

private:
    long number_;
    std::string description_;
    std::string table_;
};

enum class RecordsetKind { Snapshot = 4, Table = 1 };

class Recordset {
public:
    virtual ~Recordset() = default;
    // BOF and EOF of Jet recordsets (EOF is a C macro, hence the Is): both
    // true on an empty result; EOF true after MoveNext past the last row.
    virtual bool IsBOF() const = 0;
    virtual bool IsEOF() const = 0;
    // Moving on an empty result, or MoveNext at EOF, raises "No current record".
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    virtual void MoveNext() = 0;
    // Rows of the result (a snapshot: exact after MoveLast; a table: its rows).
    virtual long RecordCount() const = 0;
    // The current row's value of a column, the name matched without regard to case.
    virtual Value Field(const std::string &name) const = 0;
    // Table recordsets only: looks the value up in the first column of the
    // index "PrimaryKey" (texts without regard to case); true when no row has
    // it, or the value is null. The current row does not move.
    virtual bool SeekPrimaryKeyNoMatch(const Value &key) = 0;
    virtual void Close() = 0;
};

class Database {
public:
    // Opens the archive read-only; ArchiveError when it cannot be read.
    static std::unique_ptr<Database> Open(const std::string &path);
    virtual ~Database() = default;
    // An SQL query in Jet's dialect (Snapshot) or a table name in any case
    // (Table). The tables a query names are loaded on first use. A recordset
    // stays usable after the database is closed.
    virtual std::unique_ptr<Recordset> OpenRecordset(const std::string &sqlOrTable, RecordsetKind kind) = 0;
    virtual void Close() = 0;
    // The rows that opening these queries or tables would read from the
    // archive file, as the archive's table definitions count them (tables
    // read already count nothing); no row is read. 0 where unknown.
    virtual long RowsToRead(const std::vector<std::string> &sqlOrTables) {
        (void)sqlOrTables;
        return 0;
    }
    // While tables are read from the archive file, `observer` hears the rows
    // read so far, every thousand rows and at each table's end; it may print
    // and may throw (the read is then abandoned). An empty one stops it.
    virtual void OnRowsRead(std::function<void(long rows)> observer) { (void)observer; }
};

} // namespace archive
