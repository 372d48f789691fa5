// Internal to nvdb: DbInterfaceFirebird, the engine cursor object of every
// recordset, over the Firebird client layer (nvdb/fb/).
//
// Transactions: a repeatable read-only recordset runs in its own read-only
// snapshot transaction (refused while the database has an explicit one
// pending); every other kind reads in the explicit transaction when one is
// pending, else in its own read-only read-committed one; the own transaction
// is committed at Close. Stored rows go into the explicit transaction, or
// into an own write transaction committed right after the statement.
//
// Stored rows: a new row is inserted with a prepared, parameterised INSERT of
// its non-null columns (values bound by kind, blobs as blob parameters),
// kept per table and column list while the explicit transaction lasts;
// BuildInsertSQL gives the same statement with literals, for showing and
// logging. UPDATE and DELETE run as literal statements.
// In the append kind (FO_AP) a new row of the explicit transaction goes
// instead through one looping store request per column list and layout of
// the INSERT's input message, which takes that message as it is filled
// (DbInterfaceFirebirdAppend.cpp); the requests are finished at Close.
#pragma once

#include "nvdb/DbInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace NVDB {

namespace fb {
class Statement;
class StoreLoop;
class Transaction;
} // namespace fb

class DatabaseFirebird;

class DbInterfaceFirebird : public DbInterfaceBase {
public:
    // database must outlive this object.
    explicit DbInterfaceFirebird(DatabaseFirebird *database);
    ~DbInterfaceFirebird() override;

    void Open(RecordsetType kind, const std::string &sql, boost::shared_ptr<ParametersImpl> params,
              const std::string &tableName, const std::string &primaryKeyName) override;
    void Close() override;
    bool MoveNext() override;
    Variant &Field(const std::string &name) override;
    int ColumnIndex(const std::string &name) override;
    bool IsEOF() override { return m_eof; }
    bool IsBOF() override { return m_bof; }
    bool IsOpened() override { return m_opened; }
    int ColumnCount() override;
    void ReadRow(Variant *row) override;
    std::string BuildInsertSQL(const Variant *row) override;
    std::string BuildUpdateSQL(const Variant *row) override;
    void InsertRow(Variant *row) override;
    void UpdateRow(Variant *row) override;
    void DeleteRow(const Variant *row) override;

    // Loads column (1-based) of the current engine row into target, with
    // change tracking off while it loads.
    void ReadColumn(Variant &target, int column);

    // One blob value to bind to the "?" markers of a statement, in order.
    struct BlobValue {
        const void *data;
        unsigned length;
    };
    // Runs sql in the explicit transaction, or in an own write transaction
    // committed afterwards; blobs are written and bound to its markers.
    void ExecuteWithBlobs(const std::string &sql, const std::vector<BlobValue> &blobs);

private:
    // A compiled INSERT and the start of the transaction it was compiled for;
    // in the append kind, the store request its messages are sent to.
    struct PreparedInsert {
        std::uint64_t transactionSerial;
        std::unique_ptr<fb::Statement> statement;
        std::unique_ptr<fb::StoreLoop> loop;
    };

    void RequireOpened() const;
    // 1-based column number of name; a name the result lacks throws
    // CDataErrorException with "column name: " + name.
    int LookUpColumn(const std::string &name);
    void ReadBlob(Variant &target, int column);
    // The columns a new row stores: those whose value is not null.
    void CollectInsertColumns(const Variant *row);
    // Binds the values of the collected columns to the INSERT and runs it.
    void RunInsert(fb::Statement &insert, fb::Transaction &transaction, const Variant *row);
    // Binds the values of the collected columns to the INSERT and sends its
    // message to the entry's store request.
    void AppendRow(PreparedInsert &entry, fb::Transaction &transaction, const Variant *row);
    // Finishes and frees every store request.
    void DropStoreLoops() noexcept;
    fb::Statement &CachedInsert(fb::Transaction &transaction);
    std::string InsertText(bool literals, const Variant *row) const;

    // Declared before the statement so that the statement goes first.
    std::unique_ptr<fb::Transaction> m_ownTransaction;
    fb::Transaction *m_transaction = nullptr;
    std::unique_ptr<fb::Statement> m_statement;
    DatabaseFirebird *m_database;
    bool m_eof = true;
    bool m_bof = true;
    Variant m_scratch;
    std::string m_tableName;
    std::string m_primaryKeyName;
    int m_primaryKeyColumn = 0;
    RecordsetType m_kind = FO_RO;
    bool m_opened = false;

    std::vector<std::string> m_columnNames;              // as the engine reports them
    std::unordered_map<std::string, int> m_columnLookup; // upper-cased name or alias -> 1-based
    std::vector<char> m_firstOfItsName;                  // column is what its own name looks up
    int m_lastLookedUp = 0;                              // 1-based, 0 for none
    std::string m_upperName;                             // scratch of LookUpColumn
    std::vector<int> m_insertColumns;                    // scratch of InsertRow, 0-based
    std::string m_insertKey;                             // scratch of CachedInsert
    std::map<std::string, std::unique_ptr<PreparedInsert>> m_insertCache;
    PreparedInsert *m_lastInsert = nullptr; // the entry used last, and its columns
    std::vector<int> m_lastInsertColumns;
};

} // namespace NVDB
