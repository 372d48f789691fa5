// The recordsets of the archive: a snapshot over the rows of a query on the
// work database, and a table recordset (a snapshot of a whole table that
// also knows its row count and seeks its primary key).
#pragma once

#include "exporter/Archive.h"
#include "exporter/WorkDatabase.h"

#include <memory>
#include <string>
#include <vector>

namespace archive {

class SnapshotRecordset : public Recordset {
public:
    // Runs the query (already in SQLite's dialect) and stands on its first row.
    SnapshotRecordset(std::shared_ptr<WorkDatabase> db, const std::string &sql);

    bool IsBOF() const override;
    bool IsEOF() const override;
    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    long RecordCount() const override;
    Value Field(const std::string &name) const override;
    bool SeekPrimaryKeyNoMatch(const Value &key) override;
    void Close() override;

protected:
    std::shared_ptr<WorkDatabase> db_;
    long count_ = -1; // rows of the result, -1 while not known

private:
    struct Column {
        std::string name;
        bool typed;
        jet::JetType type;
    };
    void CheckOpen() const;
    // The index of a column by name in any case; -1 when there is none.
    int ColumnIndex(const std::string &name) const;
    // Brings the statement onto row `pos_` (stepping again from the start
    // when it stands elsewhere).
    void Fetch() const;

    mutable std::unique_ptr<SqliteStatement> stmt_;
    std::vector<Column> columns_;
    long pos_ = 0;              // current row
    mutable long stmtRow_ = -1; // the row the statement holds; -1 none
    bool eof_ = false;
    // Callers read the same columns in the same order row after row: the
    // names asked so far, in that order, and the one expected next.
    mutable std::vector<std::pair<std::string, int>> asked_;
    mutable size_t nextAsked_ = 0;
};

class TableRecordset : public SnapshotRecordset {
public:
    TableRecordset(std::shared_ptr<WorkDatabase> db, LoadedTable &table);
    bool SeekPrimaryKeyNoMatch(const Value &key) override;

private:
    LoadedTable &table_;
};

} // namespace archive
