// DatabaseFirebird: connection, explicit transaction, statements without a
// cursor, statistics and backup over the Firebird client layer. The
// recordsets it makes are in DatabaseFirebirdRecordsets.cpp.
#include "nvdb/DatabaseFirebird.h"

#include "nvdb/EngineErrors.h"
#include "nvdb/ParameterBinding.h"
#include "nvdb/SqlLiteral.h"
#include "nvdb/fb/Service.h"
#include "nvdb/fb/Statement.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace NVDB {

namespace {

// SetTablesStatistics prepares this once and binds each table's name in turn to the single marker.
const char kSetStatisticsSql[] = "EXECUTE PROCEDURE SP_SET_STATISTICS_TABLE( ? )";

// There is no filter, so the indices of the system tables are listed too.
const char kIndexNamesSql[] = "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES ORDER BY RDB$INDEX_NAME";

// Moves to the first row unless the statement's output is already there.
void FirstRow(fb::Statement &statement) {
    // EXECUTE PROCEDURE opens no cursor: its output row arrives with the execution itself, and a
    // fetch would have nothing to read from.
    if (statement.Type() != fb::StatementType::ExecProcedure) statement.Fetch();
}

// A scaled integer (NUMERIC, DECIMAL) in decimal, with its scale's digits.
std::string Decimal(std::int64_t raw, int scale) {
    // The sign is set aside and the magnitude taken in unsigned arithmetic, because the lowest
    // 64-bit value has no positive counterpart in the signed type.
    const bool negative = raw < 0;
    std::string digits =
        std::to_string(negative ? -static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw));
    // The scale must be 0 or negative: a positive one would wrap round to a huge count, so the
    // caller clamps it first.
    const std::size_t places = static_cast<std::size_t>(-scale);
    if (places == 0) return negative ? "-" + digits : digits;
    // Pads so that at least one digit stands before the point: 5 with scale -2 becomes "005", then
    // "0.05"; 1234 needs no padding and gives "12.34".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
    return negative ? "-" + digits : digits;
}

std::string ReadBlobText(fb::Statement &statement, int column) { return statement.GetBlob(column).ReadAll(); }

} // namespace

// Server, file and login are kept beside the attachment because Backup and Restore open service
// connections of their own with them.
DatabaseFirebird::DatabaseFirebird(const std::string &server, const std::string &database, const std::string &user,
                                   const std::string &password, const std::string &charset)
    : m_server(server), m_database(database), m_user(user), m_password(password),
      m_attachment(new fb::Attachment(server, database, user, password, std::string(), charset)), m_charset(charset) {}

// Members go in reverse order of declaration: the kept statement, then its transaction, then the
// attachment both depend on. Keep that order in the class.
DatabaseFirebird::~DatabaseFirebird() = default;

void DatabaseFirebird::Connect() {
    GuardEngineCall([this] { m_attachment->Connect(); });
}

void DatabaseFirebird::Disconnect() {
    // The kept statement was compiled through this attachment, so it goes before the attachment
    // ends.
    DropRepeated();
    m_attachment->Disconnect();
}

// Clears the statement and its text together, since Execute compares the text to decide whether
// the statement can serve again.
void DatabaseFirebird::DropRepeated() {
    m_repeated.reset();
    m_repeatedSql.clear();
}

bool DatabaseFirebird::IsConnected() { return m_attachment->Connected(); }

void DatabaseFirebird::BeginTransaction() {
    if (m_transactionStarted) throw std::logic_error("A transaction is already started");
    m_transactionStarted = true;
    // Commit and Rollback leave the ended transaction object in place; it is destroyed here,
    // before its successor is constructed.
    m_transaction.reset();
    m_transaction.reset(new fb::Transaction(*m_attachment, fb::AccessMode::Write, fb::Isolation::Concurrency,
                                            fb::LockResolution::Wait));
    // Undo logging is chosen when a transaction starts, so this has to come before Start.
    if (m_withoutUndo) m_transaction->WithoutUndoLog();
    m_transaction->Start();
}

void DatabaseFirebird::Commit() {
    if (!m_transactionStarted) throw std::logic_error("No pending transaction to commit");
    assert(m_transaction);
    // Cleared before the engine is called: if the commit fails, nothing counts as pending any
    // more, and a following Rollback throws std::logic_error.
    m_transactionStarted = false;
    DropRepeated();
    m_transaction->Commit();
}

void DatabaseFirebird::Rollback() {
    if (!m_transactionStarted) throw std::logic_error("No pending transaction to rollback");
    assert(m_transaction);
    m_transactionStarted = false;
    DropRepeated();
    m_transaction->Rollback();
}

// The mark decides, not the pointer, which still holds the last transaction after it has ended.
fb::Transaction *DatabaseFirebird::PendingTransaction() {
    assert(!m_transactionStarted || m_transaction);
    return m_transactionStarted ? m_transaction.get() : nullptr;
}

// Without the qualifier the name would find this member again and the call would never end.
std::string DatabaseFirebird::ConvertToSQLString(const Variant &value) { return NVDB::ConvertToSQLString(value); }

std::vector<CatalogColumn> DatabaseFirebird::ReadColumnCatalog() {
    return GuardEngineCall([this] {
        // In the pending transaction the catalogue includes that transaction's own uncommitted
        // changes.
        if (fb::Transaction *pending = PendingTransaction()) return NVDB::ReadColumnCatalog(*pending);
        fb::Transaction own(*m_attachment, fb::AccessMode::Read, fb::Isolation::ReadCommitted,
                            fb::LockResolution::Wait);
        own.Start();
        std::vector<CatalogColumn> columns = NVDB::ReadColumnCatalog(own);
        own.Commit();
        return columns;
    });
}

template <typename Reader>
void DatabaseFirebird::Run(const std::string &sql, const boost::shared_ptr<ParametersImpl> &params, Reader read) {
    // Only preparing, binding and executing are guarded; errors raised while reading keep their
    // own kind. The reader must copy what it needs, as the statement is closed right after it and
    // an own transaction is then committed.
    InWorkTransaction([&](fb::Transaction &transaction, bool) {
        fb::Statement statement(transaction);
        GuardEngineCall([&] { ExecuteWithParameters(statement, transaction, sql, params); });
        read(statement);
        statement.Close();
    });
}

void DatabaseFirebird::Execute(const std::string &sql, boost::shared_ptr<ParametersImpl> params) {
    // Only a statement with parameters inside an explicit transaction is kept compiled. The texts
    // A, A, B, A are prepared three times, since just the last one is remembered.
    fb::Transaction *pending = PendingTransaction();
    if (pending == nullptr || !params || params->empty()) {
        Run(sql, params, [](fb::Statement &) {});
        return;
    }
    if (!m_repeated || m_repeatedSql != sql) {
        DropRepeated();
        // Prepared in a local first, so that a failed Prepare leaves no kept statement and an
        // empty text.
        std::unique_ptr<fb::Statement> statement(new fb::Statement(*pending));
        GuardEngineCall([&] { statement->Prepare(sql); });
        m_repeated = std::move(statement);
        m_repeatedSql = sql;
    }
    GuardEngineCall([&] { ExecutePrepared(*m_repeated, *pending, *params); });
}

void DatabaseFirebird::Execute(const std::string &sql) {
    Execute(sql, boost::shared_ptr<ParametersImpl>(new ParametersImpl));
}

int DatabaseFirebird::ExecuteScalarInt(const std::string &sql, boost::shared_ptr<ParametersImpl> params) {
    int result = 0;
    Run(sql, params, [&result](fb::Statement &statement) {
        FirstRow(statement);
        // The cast keeps the low 32 bits: 4294967297 comes back as 1.
        result = static_cast<int>(statement.GetInt64(1));
    });
    return result;
}

int DatabaseFirebird::ExecuteScalarInt(const std::string &sql) {
    return ExecuteScalarInt(sql, boost::shared_ptr<ParametersImpl>(new ParametersImpl));
}

std::string DatabaseFirebird::ExecuteScalarString(const std::string &sql, boost::shared_ptr<ParametersImpl> params) {
    std::string result;
    Run(sql, params, [&result](fb::Statement &statement) {
        FirstRow(statement);
        // The returns in this lambda leave only the reader; Run still closes the statement and
        // ends the transaction.
        if (statement.IsNull(1)) return;
        switch (statement.ColumnType(1)) {
        case fb::SqlType::Smallint:
        case fb::SqlType::Integer:
        case fb::SqlType::Largeint:
            // NUMERIC and DECIMAL arrive as scaled integers: 1250 with scale -2 gives "12.50",
            // trailing zero included.
            result = Decimal(statement.GetRawInteger(1), std::min(statement.ColumnScale(1), 0));
            return;
        case fb::SqlType::Blob:
            // The row carries only the blob's identifier, so the content is read here, while the
            // transaction is still open.
            result = ReadBlobText(statement, 1);
            return;
        default:
            break;
        }
        result = statement.GetString(1);
    });
    return result;
}

std::string DatabaseFirebird::ExecuteScalarString(const std::string &sql) {
    return ExecuteScalarString(sql, boost::shared_ptr<ParametersImpl>(new ParametersImpl));
}

void DatabaseFirebird::SetTablesStatistics(const std::vector<std::string> &tableNames) {
    // All names share one transaction: outside an explicit one, a failing name also undoes the
    // names before it.
    InWorkTransaction([&](fb::Transaction &transaction, bool) {
        fb::Statement statement(transaction);
        GuardEngineCall([&] {
            statement.Prepare(kSetStatisticsSql);
            for (const std::string &name : tableNames) {
                statement.SetString(1, name);
                statement.Execute();
            }
        });
        statement.Close();
    });
}

void DatabaseFirebird::UpdateIndexStatistics(const std::function<void(int done, int total)> &step) {
    std::vector<std::string> names;
    // The names are collected first, so the cursor is closed before the first index is recomputed.
    InWorkTransaction([&](fb::Transaction &transaction, bool) {
        fb::Statement statement(transaction);
        GuardEngineCall([&] {
            statement.Execute(kIndexNamesSql);
            while (statement.Fetch()) names.push_back(statement.GetString(1));
        });
        statement.Close();
    });
    const int total = static_cast<int>(names.size());
    for (int done = 0; done < total; ++done) {
        // Outside an explicit transaction each index is committed on its own, so those already
        // done stay done if a later one fails or step throws.
        Execute("SET STATISTICS INDEX " + QuotedIdentifier(names[done]));
        if (step) step(done + 1, total);
    }
}

void DatabaseFirebird::Backup(const std::string &backupFile) {
    // Uses a service connection, not the attachment, so Connect need not have been called;
    // uncommitted writes of a pending transaction are not in the backup.
    fb::Service service(m_server, m_user, m_password);
    service.Connect();
    service.StartBackup(m_database, backupFile);
    service.Wait();
    service.Disconnect();
}

void DatabaseFirebird::Restore(const std::string &backupFile, const std::string &newDatabase) {
    fb::Service service(m_server, m_user, m_password);
    service.Connect();
    // The restored file is a separate database; this object stays bound to m_database.
    service.StartRestore(backupFile, newDatabase);
    service.Wait();
    service.Disconnect();
}

boost::shared_ptr<DatabaseBase> CreateDatabaseFirebird(const std::string &server, const std::string &database,
                                                       const std::string &user, const std::string &password,
                                                       const std::string &charset) {
    return boost::shared_ptr<DatabaseBase>(new DatabaseFirebird(server, database, user, password, charset));
}

} // namespace NVDB
