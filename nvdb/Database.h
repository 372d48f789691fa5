// The database object: the application's handle on one Firebird database.
//
// `DatabaseBase` declares what the application asks of a database: connect
// and disconnect, one explicit transaction at a time, statements without a
// cursor (`Execute`, single values, statistics), a backup, the SQL literal of
// a value, the column catalogue (nvdb/ColumnCatalog.h) and recordsets
// (nvdb/Recordset.h). `CreateDatabaseFirebird` makes one over the Firebird
// client library, unconnected; its implementation is internal to the
// library. The client layer it rests on (nvdb/fb/) is public: programs that
// need attachments, transactions, statements or the service manager of their
// own use it directly (nvdb/README.md).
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
// explicit transaction, Disconnect, fetching, Backup, Restore) as other
// std::exception kinds whose what() is the engine's text.
// The password is kept to attach and never appears in an error text.
#pragma once

#include "nvdb/ColumnCatalog.h"
#include "nvdb/Exceptions.h"
#include "nvdb/Variant.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

namespace NVDB {

class RecordsetBase;

// The recordset kinds (nvdb/Recordset.h describes them).
enum RecordsetType { FO_RO = 0, RFO_RO = 1, FO_RW = 2, FB_RW = 3, FO_AP = 4 };

// Statement parameters: element 0 binds the first "?" marker, and so on.
class ParametersImpl : public std::vector<Variant> {
public:
    using std::vector<Variant>::vector;
};

class DatabaseBase {
public:
    DatabaseBase() = default;
    DatabaseBase(const DatabaseBase &) = delete;
    DatabaseBase &operator=(const DatabaseBase &) = delete;
    virtual ~DatabaseBase() = default;

    // Attaches. Engine errors: CDataErrorException (DET_LOGIN for a rejected
    // user or password, DET_CONNECTION for an unreachable server).
    virtual void Connect() = 0;
    // Safe from another thread while a statement runs: that statement fails
    // with the engine's "operation was cancelled".
    virtual void CancelOperation() = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() = 0;

    // Throws std::logic_error "A transaction is already started" when one is
    // pending; otherwise marks it pending and starts a write, concurrency,
    // wait transaction (engine errors pass on; it stays marked pending).
    virtual void BeginTransaction() = 0;
    // Whether an explicit transaction is pending (BeginTransaction until
    // Commit or Rollback).
    virtual bool InTransaction() const = 0;
    // For the explicit transactions begun from here on: no undo log for the
    // transaction as a whole, so that a rollback is immediate (for a
    // database that is thrown away when its writes do not commit).
    virtual void SetRollbackWithoutUndo(bool withoutUndo) = 0;
    // Throw std::logic_error "No pending transaction to commit" /
    // "No pending transaction to rollback" when none is pending; otherwise
    // clear the mark first, then end the engine transaction.
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    // Throws std::invalid_argument "Unhandled recordset type" for a kind
    // other than 0-4; returns the unopened recordset of the kind.
    virtual boost::shared_ptr<RecordsetBase> CreateRecordset(RecordsetType type) = 0;
    virtual std::string ConvertToSQLString(const Variant &value) = 0;
    // Every column of the user tables (nvdb/ColumnCatalog.h), read where a
    // read-only recordset reads: in the explicit transaction while one is
    // pending, else in a read-only read-committed transaction of its own.
    // Engine errors: CDataErrorException.
    virtual std::vector<CatalogColumn> ReadColumnCatalog() = 0;

    // One statement that returns no rows.
    virtual void Execute(const std::string &sql, boost::shared_ptr<ParametersImpl> params) = 0;
    virtual void Execute(const std::string &sql) = 0;
    // The first column of the first row, read as a 64-bit integer and cut to
    // 32 bits. No row, or a null value: an exception.
    virtual int ExecuteScalarInt(const std::string &sql, boost::shared_ptr<ParametersImpl> params) = 0;
    virtual int ExecuteScalarInt(const std::string &sql) = 0;
    // The first column of the first row as text: an empty text for null;
    // integer columns in decimal; a blob column's whole content.
    virtual std::string ExecuteScalarString(const std::string &sql, boost::shared_ptr<ParametersImpl> params) = 0;
    virtual std::string ExecuteScalarString(const std::string &sql) = 0;
    // EXECUTE PROCEDURE SP_SET_STATISTICS_TABLE(name) for each name, in order.
    virtual void SetTablesStatistics(const std::vector<std::string> &tableNames) = 0;
    // Recomputes the selectivity of every index of the database, one index
    // at a time; after each, `step(done, total)` when given (it may throw to
    // stop before the next index).
    virtual void UpdateIndexStatistics(const std::function<void(int done, int total)> &step = {}) = 0;
    // An online backup of the database into backupFile through the service
    // manager (the file is written by the engine's process).
    virtual void Backup(const std::string &backupFile) = 0;
    // A new database file made from a backup through the service manager of
    // this object's server, with its login; the file must not exist yet.
    virtual void Restore(const std::string &backupFile, const std::string &newDatabase) = 0;
};

// Makes an unconnected database object over the Firebird client library. An
// empty server opens the file through the embedded engine; an empty charset
// names no connection character set. Contacts nothing.
boost::shared_ptr<DatabaseBase> CreateDatabaseFirebird(const std::string &server, const std::string &database,
                                                       const std::string &user, const std::string &password,
                                                       const std::string &charset);

} // namespace NVDB
