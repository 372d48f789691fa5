// The archive database: the work database behind the recordsets.
#include "exporter/Archive.h"

#include "exporter/ArchiveErrors.h"
#include "exporter/ArchiveRecordset.h"
#include "exporter/JetSql.h"
#include "exporter/WorkDatabase.h"

namespace archive {

namespace {

class ArchiveDatabase : public Database {
public:
    explicit ArchiveDatabase(const std::string &path) : work_(std::make_shared<WorkDatabase>(path)) {}

    std::unique_ptr<Recordset> OpenRecordset(const std::string &sqlOrTable, RecordsetKind kind) override {
        if (!work_) throw ArchiveError(kErrClosed, "The archive is closed.");
        if (kind == RecordsetKind::Table) return std::make_unique<TableRecordset>(work_, work_->Table(sqlOrTable));
        std::string sql = TranslateJetSql(sqlOrTable);
        work_->LoadTablesOf(sql);
        return std::make_unique<SnapshotRecordset>(work_, sql);
    }

    // Open recordsets keep the work database until they go.
    void Close() override { work_.reset(); }

private:
    std::shared_ptr<WorkDatabase> work_;
};

} // namespace

std::unique_ptr<Database> Database::Open(const std::string &path) { return std::make_unique<ArchiveDatabase>(path); }

} // namespace archive
