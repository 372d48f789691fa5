// The archive database: the work database behind the recordsets.
#include "exporter/Archive.h"

#include "exporter/ArchiveErrors.h"
#include "exporter/ArchiveRecordset.h"
#include "exporter/JetSql.h"
#include "exporter/WorkDatabase.h"

namespace archive {

namespace {

// Owns the work database through a shared pointer that every recordset it opens also receives. An
// empty work_ means closed: OpenRecordset then throws, while RowsToRead gives 0 and OnRowsRead
// does nothing.
class ArchiveDatabase : public Database {
public:
    explicit ArchiveDatabase(const std::string &path) : work_(std::make_shared<WorkDatabase>(path)) {}

    std::unique_ptr<Recordset> OpenRecordset(const std::string &sqlOrTable, RecordsetKind kind) override {
        if (!work_) throw ArchiveError(kErrClosed, "The archive is closed.");
        if (kind == RecordsetKind::Table) return std::make_unique<TableRecordset>(work_, work_->Table(sqlOrTable));
        std::string sql = TranslateJetSql(sqlOrTable);
        // The tables must be loaded before the recordset is built, because SnapshotRecordset
        // prepares the query and steps to its first row in its constructor.
        work_->LoadTablesOf(sql);
        return std::make_unique<SnapshotRecordset>(work_, sql);
    }

    long RowsToRead(const std::vector<std::string> &sqlOrTables) override {
        return work_ ? work_->RowsToLoad(sqlOrTables) : 0;
    }
    void OnRowsRead(std::function<void(long rows)> observer) override {
        if (work_) work_->OnRowsRead(std::move(observer));
    }

    // Open recordsets keep the work database until they go.
    void Close() override {
        // Detached explicitly, since an open recordset can keep the work database, and the
        // observer with it, alive after the reset below.
        if (work_) work_->OnRowsRead(nullptr);
        work_.reset();
    }

private:
    std::shared_ptr<WorkDatabase> work_;
};

} // namespace

std::unique_ptr<Database> Database::Open(const std::string &path) { return std::make_unique<ArchiveDatabase>(path); }

} // namespace archive
