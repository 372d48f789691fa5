// The database object: the application's handle on one Firebird database.
//
// `DatabaseBase` declares what the application asks of a database: connect
// and disconnect, one explicit transaction at a time, statements without a
// cursor (`Execute`, single values, statistics), a backup, the SQL literal of
// a value, and recordsets. `DatabaseFirebird` implements it over the Firebird
// client layer of nvdb/fb/; `CreateDatabaseFirebird` makes one, unconnected.
// Callers hold the object through boost::shared_ptr<DatabaseBase>; every
// recordset keeps a plain pointer to it and must be destroyed first.
//
// Transactions: while an explicit transaction is pending (BeginTransaction
// until Commit or Rollback) every statement runs in it and nothing is
// committed behind the caller; otherwise each statement runs in an own
// write transaction (concurrency, wait) committed when it succeeds and
// dropped when it fails.
// Engine errors of Connect, of preparing, binding and executing a statement
// and of SetTablesStatistics arrive as CDataErrorException; the others (the
// explicit transaction, Disconnect, fetching, Backup, Restore) as the client layer's
// own exceptions, which derive from std::exception too.
// The password is kept to attach and never appears in an error text.
#pragma once

#include "nvdb/Exceptions.h"
#include "nvdb/Variant.h"
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

namespace NVDB {

class RecordsetBase;

// The recordset kinds (nvdb/Recordset.h describes them).
enum RecordsetType { FO_RO = 0, RFO_RO = 1, FO_RW = 2, FB_RW = 3 };

// Statement parameters: element 0 binds the first "?" marker, and so on.
class ParametersImpl : public std::vector<Variant> {
public:
    using std::vector<Variant>::vector;
};

class DatabaseBase {
public:
    DatabaseBase() = default;
    DatabaseBase(const DatabaseBase&) = delete;
    DatabaseBase& operator=(const DatabaseBase&) = delete;
    virtual ~DatabaseBase() = default;

    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() = 0;
    virtual void BeginTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual boost::shared_ptr<RecordsetBase> CreateRecordset(RecordsetType type) = 0;
    virtual std::string ConvertToSQLString(const Variant& value) = 0;
    virtual void Execute(const std::string& sql, boost::shared_ptr<ParametersImpl> params) = 0;
    virtual void Execute(const std::string& sql) = 0;
    virtual int ExecuteScalarInt(const std::string& sql, boost::shared_ptr<ParametersImpl> params) = 0;
    virtual int ExecuteScalarInt(const std::string& sql) = 0;
    virtual std::string ExecuteScalarString(const std::string& sql, boost::shared_ptr<ParametersImpl> params) = 0;
    virtual std::string ExecuteScalarString(const std::string& sql) = 0;
    virtual void SetTablesStatistics(const std::vector<std::string>& tableNames) = 0;
    virtual void UpdateIndexStatistics() = 0;
    virtual void Backup(const std::string& backupFile) = 0;
    virtual void Restore(const std::string& backupFile, const std::string& newDatabase) = 0;
};

class DatabaseFirebird : public DatabaseBase {
public:
    // Keeps the five strings and makes the attachment object; contacts
    // nothing. An empty server opens the file through the embedded engine;
    // an empty charset names no connection character set.
    DatabaseFirebird(const std::string& server, const std::string& database, const std::string& user,
                     const std::string& password, const std::string& charset);
    ~DatabaseFirebird() override;

    // Attaches. Engine errors: CDataErrorException (DET_LOGIN for a rejected
    // user or password, DET_CONNECTION for an unreachable server).
    void Connect() override;
    void Disconnect() override;
    bool IsConnected() override;

    // Throws std::logic_error "A transaction is already started" when one is
    // pending; otherwise marks it pending and starts a write, concurrency,
    // wait transaction (engine errors pass on; it stays marked pending).
    void BeginTransaction() override;
    // Throw std::logic_error "No pending transaction to commit" /
    // "No pending transaction to rollback" when none is pending; otherwise
    // clear the mark first, then end the engine transaction.
    void Commit() override;
    void Rollback() override;

    // Throws std::invalid_argument "Unhandled recordset type" for a kind
    // other than 0-3; returns the unopened recordset of the kind.
    boost::shared_ptr<RecordsetBase> CreateRecordset(RecordsetType type) override;
    std::string ConvertToSQLString(const Variant& value) override;

    // One statement that returns no rows.
    void Execute(const std::string& sql, boost::shared_ptr<ParametersImpl> params) override;
    void Execute(const std::string& sql) override;
    // The first column of the first row, read as a 64-bit integer and cut to
    // 32 bits. No row, or a null value: fb::LogicException.
    int ExecuteScalarInt(const std::string& sql, boost::shared_ptr<ParametersImpl> params) override;
    int ExecuteScalarInt(const std::string& sql) override;
    // The first column of the first row as text: an empty text for null;
    // integer columns in decimal; a blob column's whole content.
    std::string ExecuteScalarString(const std::string& sql, boost::shared_ptr<ParametersImpl> params) override;
    std::string ExecuteScalarString(const std::string& sql) override;
    // EXECUTE PROCEDURE SP_SET_STATISTICS_TABLE(name) for each name, in order.
    void SetTablesStatistics(const std::vector<std::string>& tableNames) override;
    // Recomputes the selectivity of every index of the database.
    void UpdateIndexStatistics() override;
    // An online backup of the database into backupFile through the service
    // manager (the file is written by the engine's process).
    void Backup(const std::string& backupFile) override;
    // A new database file made from a backup through the service manager of
    // this object's server, with its login; the file must not exist yet.
    void Restore(const std::string& backupFile, const std::string& newDatabase) override;

    static std::string Int2String(int value, unsigned width);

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

// Makes an unconnected DatabaseFirebird.
boost::shared_ptr<DatabaseBase> CreateDatabaseFirebird(const std::string& server, const std::string& database,
                                                       const std::string& user, const std::string& password,
                                                       const std::string& charset);

}  // namespace NVDB
