// DbInterfaceFirebird: the statements that store a row back into its table.
// A new row goes through a prepared INSERT with parameters (statements
// compiled once per column list while the explicit transaction lasts, texts
// of any length, blobs bound as blobs); an edited row through a literal
// UPDATE, a deleted one through a literal DELETE, both keyed on the primary
// key column.
#include "nvdb/DbInterfaceFirebird.h"

#include "nvdb/DatabaseFirebird.h"
#include "nvdb/EngineErrors.h"
#include "nvdb/ParameterBinding.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "nvdb/fb/internal/StoreLoop.h"

#include <cassert>
#include <stdexcept>

namespace NVDB {

namespace {

// Turns one row of Variants into an INSERT, UPDATE or DELETE and runs it inside the work
// transaction the database object supplies. InsertRow first fills m_insertColumns, which
// InsertText, CachedInsert and RunInsert then all read, so the column list, the markers and the
// bound values stay in one order. UpdateRow and DeleteRow build their text from literals and hand
// it to ExecuteWithBlobs. Engine failures leave through GuardEngineCall as CDataErrorException,
// and the modified flags of a row are cleared only after its statement has succeeded.
const char *const NothingToStore = "Called Update() with nothing to store in the database";

} // namespace

// Null columns are left out of the INSERT, so the engine gives them the default of the table, if
// there is one. The indexes are 0-based and ascending.
void DbInterfaceFirebird::CollectInsertColumns(const Variant *row) {
    m_insertColumns.clear();
    const int columns = ColumnCount();
    for (int c = 0; c < columns; ++c)
        if (!row[c].IsNull()) m_insertColumns.push_back(c);
}

// CollectInsertColumns must have run for the same row. With literals false the row is not read,
// which is why callers may pass nullptr: columns ID and NAME of table T give "INSERT INTO T (ID,
// NAME) VALUES (?, ?)".
std::string DbInterfaceFirebird::InsertText(bool literals, const Variant *row) const {
    std::string names;
    std::string values;
    for (std::size_t i = 0; i < m_insertColumns.size(); ++i) {
        const int c = m_insertColumns[i];
        if (i > 0) {
            names += ", ";
            values += ", ";
        }
        names += m_columnNames[static_cast<std::size_t>(c)];
        values += literals ? m_database->ConvertToSQLString(row[c]) : std::string("?");
    }
    return "INSERT INTO " + m_tableName + " (" + names + ") VALUES (" + values + ")";
}

// An empty string means that every column is null and there is nothing to insert.
std::string DbInterfaceFirebird::BuildInsertSQL(const Variant *row) {
    CollectInsertColumns(row);
    if (m_insertColumns.empty()) return std::string();
    return InsertText(true, row);
}

// Only modified columns are assigned, and an empty result tells UpdateRow that there are none.
std::string DbInterfaceFirebird::BuildUpdateSQL(const Variant *row) {
    const int columns = ColumnCount();
    std::string assignments;
    for (int c = 0; c < columns; ++c) {
        if (!row[c].IsModified()) continue;
        if (!assignments.empty()) assignments += ", ";
        assignments += m_columnNames[static_cast<std::size_t>(c)];
        assignments += " = ";
        assignments += m_database->ConvertToSQLString(row[c]);
    }
    if (assignments.empty()) return std::string();
    // The row is found by the key it had before the edit.
    assert(m_primaryKeyColumn >= 1);
    // m_primaryKeyColumn is 1-based, while row is indexed from 0. The key is copied so that
    // restoring its old value leaves the edited one in the row: changing ID from 5 to 7 gives "SET
    // ID = 7 ... WHERE ID = 5".
    Variant key = row[m_primaryKeyColumn - 1];
    if (key.IsModified()) key.RestoreSavedValue();
    return "UPDATE " + m_tableName + " SET " + assignments + " WHERE " + m_primaryKeyName + " = " +
           m_database->ConvertToSQLString(key);
}

// Returns the compiled INSERT for the current m_insertColumns and leaves m_lastInsert pointing at
// its cache entry, which InsertRow relies on for AppendRow. An entry counts only while its serial
// equals that of the transaction.
fb::Statement &DbInterfaceFirebird::CachedInsert(fb::Transaction &transaction) {
    const std::uint64_t serial = transaction.Serial();
    // Rows of one import mostly fill the same columns: try the last one first.
    if (m_lastInsert != nullptr && m_lastInsert->transactionSerial == serial && m_lastInsertColumns == m_insertColumns)
        return *m_lastInsert->statement;

    // The separator keeps different column lists apart: without it, columns A and BC would give
    // the same key as AB and C.
    m_insertKey = m_tableName;
    for (const int c : m_insertColumns) {
        m_insertKey += '\x1f';
        m_insertKey += m_columnNames[static_cast<std::size_t>(c)];
    }
    // Cleared before the cache is touched, because the entry it points to may be erased below, and
    // Prepare may throw before a new one is set.
    m_lastInsert = nullptr;
    std::unique_ptr<PreparedInsert> &entry = m_insertCache[m_insertKey];
    if (!entry || entry->transactionSerial != serial) {
        // Leaves an empty slot under this key, which the loop below passes over because it erases
        // only entries that hold a statement.
        entry.reset();
        // Statements of an ended transaction are of no further use (their
        // transaction object may be gone).
        for (auto it = m_insertCache.begin(); it != m_insertCache.end();) {
            if (it->second && it->second->transactionSerial != serial)
                it = m_insertCache.erase(it);
            else
                ++it;
        }
        std::unique_ptr<PreparedInsert> prepared(new PreparedInsert{serial, nullptr, nullptr});
        prepared->statement.reset(new fb::Statement(transaction));
        // Compiled before it is put in the cache, so a failing Prepare leaves the slot empty and
        // the next call tries again.
        prepared->statement->Prepare(InsertText(false, nullptr));
        m_insertCache[m_insertKey] = std::move(prepared);
    }
    m_lastInsert = m_insertCache[m_insertKey].get();
    m_lastInsertColumns = m_insertColumns;
    return *m_lastInsert->statement;
}

// Markers count from 1 in the order of m_insertColumns, the order in which InsertText wrote them.
// With columns 0 and 3, row[0] goes to marker 1 and row[3] to marker 2.
void DbInterfaceFirebird::RunInsert(fb::Statement &insert, fb::Transaction &transaction, const Variant *row) {
    int marker = 0;
    for (const int c : m_insertColumns) BindVariant(insert, transaction, ++marker, row[c]);
    insert.Execute();
}

void DbInterfaceFirebird::InsertRow(Variant *row) {
    RequireOpened();
    CollectInsertColumns(row);
    if (m_insertColumns.empty()) throw std::runtime_error(NothingToStore);

    m_database->InWorkTransaction([&](fb::Transaction &transaction, bool own) {
        GuardEngineCall([&] {
            if (!own) {
                fb::Statement &insert = CachedInsert(transaction);
                // Only this kind, and only in a transaction that outlasts the row, hands its rows
                // to AppendRow.
                if (m_kind == FO_AP)
                    AppendRow(*m_lastInsert, transaction, row);
                else
                    RunInsert(insert, transaction, row);
                return;
            }
            // An own transaction per row: the statement cannot outlive it.
            fb::Statement insert(transaction);
            insert.Prepare(InsertText(false, nullptr));
            RunInsert(insert, transaction, row);
        });
    });
    // Reached only when the insert succeeded; after an exception the row keeps its modified flags.
    const int columns = ColumnCount();
    for (int c = 0; c < columns; ++c) row[c].ClearModified();
}

void DbInterfaceFirebird::UpdateRow(Variant *row) {
    RequireOpened();
    const std::string sql = BuildUpdateSQL(row);
    if (sql.empty()) throw std::runtime_error(NothingToStore);
    const int columns = ColumnCount();
    // Collected in ascending column order, the order in which BuildUpdateSQL writes the
    // assignments, so that blob i belongs to marker i + 1. Changing either loop alone would put
    // bytes into the wrong column.
    std::vector<BlobValue> blobs;
    for (int c = 0; c < columns; ++c) {
        if (row[c].IsModified() && row[c].GetType() == VT_BLOB) {
            BlobValue blob{nullptr, 0};
            row[c].GetBlob(blob.data, blob.length);
            blobs.push_back(blob);
        }
    }
    try {
        ExecuteWithBlobs(sql, blobs);
    } catch (...) {
        // A failed update puts the saved values back, so the row buffer does not show an edit the
        // table never received.
        for (int c = 0; c < columns; ++c) row[c].RestoreSavedValue();
        throw;
    }
    for (int c = 0; c < columns; ++c) row[c].ClearModified();
}

void DbInterfaceFirebird::DeleteRow(const Variant *row) {
    RequireOpened();
    assert(m_primaryKeyColumn >= 1);
    ExecuteWithBlobs("DELETE FROM " + m_tableName + " WHERE " + m_primaryKeyName + " = " +
                         m_database->ConvertToSQLString(row[m_primaryKeyColumn - 1]),
                     std::vector<BlobValue>());
}

// Without blobs the text runs directly. With them it is prepared first, and each blob is written
// in the transaction the statement runs in before its marker is set.
void DbInterfaceFirebird::ExecuteWithBlobs(const std::string &sql, const std::vector<BlobValue> &blobs) {
    m_database->InWorkTransaction([&](fb::Transaction &transaction, bool) {
        GuardEngineCall([&] {
            fb::Statement statement(transaction);
            if (blobs.empty()) {
                statement.Execute(sql);
                return;
            }
            statement.Prepare(sql);
            for (std::size_t i = 0; i < blobs.size(); ++i)
                statement.SetBlob(static_cast<int>(i + 1),
                                  fb::Blob::WriteAll(transaction, blobs[i].data, blobs[i].length));
            statement.Execute();
        });
    });
}

} // namespace NVDB
