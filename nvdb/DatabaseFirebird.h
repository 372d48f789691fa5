// Internal to nvdb: DatabaseFirebird, the database object over the Firebird
// client layer of nvdb/fb/ (the contract of every operation is DatabaseBase's,
// in nvdb/Database.h). Besides that face it hands the cursor objects what
// they share with it: the attachment, the explicit transaction while one is
// pending, the one choice of the transaction that work without a cursor runs
// in, and the binding of Variant parameters to a statement.
#pragma once

#include "nvdb/Database.h"
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

namespace NVDB {

class DatabaseFirebird : public DatabaseBase {
public:
    // Keeps the five strings and makes the attachment object; contacts
    // nothing. An empty server opens the file through the embedded engine;
    // an empty charset names no connection character set.
    DatabaseFirebird(const std::string& server, const std::string& database, const std::string& user,
                     const std::string& password, const std::string& charset);
    ~DatabaseFirebird() override;

    void Connect() override;
    void Disconnect() override;
    bool IsConnected() override;

    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;

    boost::shared_ptr<RecordsetBase> CreateRecordset(RecordsetType type) override;
    std::string ConvertToSQLString(const Variant& value) override;

    void Execute(const std::string& sql, boost::shared_ptr<ParametersImpl> params) override;
    void Execute(const std::string& sql) override;
    int ExecuteScalarInt(const std::string& sql, boost::shared_ptr<ParametersImpl> params) override;
    int ExecuteScalarInt(const std::string& sql) override;
    std::string ExecuteScalarString(const std::string& sql, boost::shared_ptr<ParametersImpl> params) override;
    std::string ExecuteScalarString(const std::string& sql) override;
    void SetTablesStatistics(const std::vector<std::string>& tableNames) override;
    void UpdateIndexStatistics() override;
    void Backup(const std::string& backupFile) override;
    void Restore(const std::string& backupFile, const std::string& newDatabase) override;

    // Binds params[i] to marker i + 1 by its kind (null, text, float,
    // double, 16/32/64-bit integer, timestamp); a blob element binds nothing.
    void BindParameters(fb::Statement& statement, const boost::shared_ptr<ParametersImpl>& params);

    // For the recordsets: the attachment, and the explicit transaction while
    // one is pending (null otherwise).
    fb::Attachment& GetAttachment() { return *m_attachment; }
    fb::Transaction* PendingTransaction();
    // The transaction that work without a cursor runs in: the explicit one
    // while it is pending; otherwise a new write transaction (concurrency,
    // wait), started and handed to `own`, which the caller commits when its
    // work succeeds.
    fb::Transaction& WorkTransaction(std::unique_ptr<fb::Transaction>& own);

private:
    // Runs sql in the explicit or an own transaction (see above) and, when
    // read is set, passes the statement (positioned on its first row) to it.
    template <typename Reader>
    void Run(const std::string& sql, const boost::shared_ptr<ParametersImpl>& params, Reader read);

    std::string m_server;
    std::string m_database;
    std::string m_user;
    std::string m_password;
    std::unique_ptr<fb::Attachment> m_attachment;
    std::unique_ptr<fb::Transaction> m_transaction;
    bool m_transactionStarted = false;
    std::string m_charset;
};

}  // namespace NVDB
