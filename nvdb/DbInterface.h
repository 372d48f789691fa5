// Internal to nvdb: the engine cursor object that every recordset owns: it
// chooses the transaction, runs the SELECT and fetches its rows, reads
// columns into Variants, and builds and runs the statements that store a row
// back.
// DbInterfaceBase declares the operations; DbInterfaceFirebird
// (nvdb/DbInterfaceFirebird.h) implements them over the Firebird client layer.
#pragma once

#include "nvdb/Database.h"
#include "nvdb/Variant.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace NVDB {

class DbInterfaceBase {
public:
    DbInterfaceBase() = default;
    DbInterfaceBase(const DbInterfaceBase &) = delete;
    DbInterfaceBase &operator=(const DbInterfaceBase &) = delete;
    // Releases the statement and the transaction (an own transaction still
    // open is rolled back).
    virtual ~DbInterfaceBase() = default;

    // Chooses the transaction, runs sql, fetches the first row and, for the
    // read-write kinds, locates the key column.
    virtual void Open(RecordsetType kind, const std::string &sql, boost::shared_ptr<ParametersImpl> params,
                      const std::string &tableName, const std::string &primaryKeyName) = 0;
    // Closes the statement and commits an own transaction.
    virtual void Close() = 0;
    // Fetches the next row; false when none came (EOF).
    virtual bool MoveNext() = 0;
    // Reads the column into the scratch Variant, valid until the next call.
    virtual Variant &Field(const std::string &name) = 0;
    // 0-based index of the column (names first, then aliases, compared
    // upper-cased).
    virtual int ColumnIndex(const std::string &name) = 0;
    virtual bool IsEOF() = 0;
    virtual bool IsBOF() = 0;
    virtual bool IsOpened() = 0;
    virtual int ColumnCount() = 0;
    // Loads every column of the current engine row into row[0 .. ColumnCount-1]
    // and clears their modified flags.
    virtual void ReadRow(Variant *row) = 0;
    // The literal INSERT of the non-null columns; empty when all are null.
    virtual std::string BuildInsertSQL(const Variant *row) = 0;
    // The literal UPDATE of the modified columns, found by the key value
    // from before the edit; empty when nothing is modified.
    virtual std::string BuildUpdateSQL(const Variant *row) = 0;
    // Stores the row as a new one; clears the modified flags on success.
    virtual void InsertRow(Variant *row) = 0;
    // Stores the modified columns; clears the modified flags on success and
    // puts the saved values back on failure.
    virtual void UpdateRow(Variant *row) = 0;
    virtual void DeleteRow(const Variant *row) = 0;
};

} // namespace NVDB
