// An archive in memory for the exporter's logic tests: each query text (or
// table name) answers with a fixed table of values. A query it does not know
// fails like a query on a missing table.
#pragma once

#include "exporter/Archive.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fake {

archive::Value Null();
archive::Value Long(int64_t v);
archive::Value Int(int64_t v);
archive::Value Byte(int64_t v);
archive::Value Bool(bool v);
archive::Value Cur(int64_t tenThousandths);
archive::Value Sng(float v);
archive::Value Dbl(double v);
archive::Value Text(const std::string &v);
archive::Value Memo(const std::string &v);
// A Jet day number from a calendar date and a time of day.
archive::Value Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

struct Table {
    std::vector<std::string> columns;
    std::vector<std::vector<archive::Value>> rows;
};

class Database : public archive::Database {
public:
    // Every query and table the exporter reads, all empty, the probe column present.
    static std::unique_ptr<Database> EmptyVelmoArchive();

    std::unique_ptr<archive::Recordset> OpenRecordset(const std::string &sqlOrTable,
                                                      archive::RecordsetKind kind) override;
    void Close() override { log->closed = true; }

    // Results by query text (snapshots) and by table name (table recordsets;
    // the first column is the primary key).
    std::map<std::string, Table> queries;
    std::map<std::string, Table> tables;
    // What was done to the archive, kept beyond its life.
    struct Log {
        std::vector<std::string> opened; // queries and tables, in order
        bool closed = false;
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // When >= 0, the number of opens that succeed before every open fails.
    int failAfterOpens = -1;
};

} // namespace fake
