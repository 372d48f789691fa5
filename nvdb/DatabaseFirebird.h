// Internal to nvdb: DatabaseFirebird, the database object over the Firebird
// client layer of nvdb/fb/ (the contract of every operation is DatabaseBase's,
// in nvdb/Database.h). Besides that face it hands the cursor objects what
// they share with it: the attachment, the explicit transaction while one is
// pending, and the one choice of the transaction that work without a cursor
// runs in.
#pragma once

#include "nvdb/Database.h"
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <boost/shared_ptr.hpp>

#include <cassert>
#include <memory>
#include <string>
#include <vector>

namespace NVDB {

class DatabaseFirebird : public DatabaseBase {
public:
    // Keeps the five strings and makes the attachment object; contacts
    // nothing. An empty server opens the file through the embedded engine;
    // an empty charset names no connection character set.
    DatabaseFirebird(const std::string &server, const std::string &database, const std::string &user,
                     const std::string &password, const std::string &charset);
    ~DatabaseFirebird() override;

    void Connect() override;
    void CancelOperation() override { m_attachment->CancelOperation(); }
    void Disconnect() override;
    bool IsConnected() override;
    bool InTransaction() const override { return m_transactionStarted; }

    void BeginTransaction() override;
    void SetRollbackWithoutUndo(bool withoutUndo) override { m_withoutUndo = withoutUndo; }
    void Commit() override;
    void Rollback() override;

    boost::shared_ptr<RecordsetBase> CreateRecordset(RecordsetType type) override;
    std::string ConvertToSQLString(const Variant &value) override;
    std::vector<CatalogColumn> ReadColumnCatalog() override;

    void Execute(const std::string &sql, boost::shared_ptr<ParametersImpl> params) override;
    void Execute(const std::string &sql) override;
    int ExecuteScalarInt(const std::string &sql, boost::shared_ptr<ParametersImpl> params) override;
    int ExecuteScalarInt(const std::string &sql) override;
    std::string ExecuteScalarString(const std::string &sql, boost::shared_ptr<ParametersImpl> params) override;
    std::string ExecuteScalarString(const std::string &sql) override;
    void SetTablesStatistics(const std::vector<std::string> &tableNames) override;
    void UpdateIndexStatistics(const std::function<void(int done, int total)> &step = {}) override;
    void Backup(const std::string &backupFile) override;
    void Restore(const std::string &backupFile, const std::string &newDatabase) override;

    // For the recordsets: the attachment, and the explicit transaction while
    // one is pending (null otherwise).
    fb::Attachment &GetAttachment() { return *m_attachment; }
    fb::Transaction *PendingTransaction();
    // Runs work(transaction, own) in the transaction that work without a
    // cursor runs in: the explicit one while it is pending (own false);
    // otherwise a new write transaction (concurrency, wait; own true),
    // committed when work returns and rolled back when it throws.
    template <typename Work> void InWorkTransaction(Work &&work);

private:
    void DropRepeated();
    // Runs sql with params in the work transaction (see above) and passes
    // the executed statement to read.
    template <typename Reader>
    void Run(const std::string &sql, const boost::shared_ptr<ParametersImpl> &params, Reader read);

    std::string m_server;
    std::string m_database;
    std::string m_user;
    std::string m_password;
    std::unique_ptr<fb::Attachment> m_attachment;
    std::unique_ptr<fb::Transaction> m_transaction;
    // The last statement executed with parameters in the explicit
    // transaction, kept compiled for its next execution (a section runs the
    // same statement once per record); dropped when the transaction ends.
    std::unique_ptr<fb::Statement> m_repeated;
    std::string m_repeatedSql;
    bool m_withoutUndo = false;
    bool m_transactionStarted = false;
    std::string m_charset;
};

template <typename Work> void DatabaseFirebird::InWorkTransaction(Work &&work) {
    if (fb::Transaction *pending = PendingTransaction()) {
        work(*pending, false);
        return;
    }
    fb::Transaction own(*m_attachment, fb::AccessMode::Write, fb::Isolation::Concurrency, fb::LockResolution::Wait);
    own.Start();
    work(own, true);
    // A statement's own transaction commits only outside an explicit one: a
    // pending transaction's writes are committed together or not at all.
    assert(!m_transactionStarted);
    own.Commit();
}

} // namespace NVDB
