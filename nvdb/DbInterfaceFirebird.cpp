// DbInterfaceFirebird: opening, fetching, column look-up and reading.
// The statements that store rows are in DbInterfaceFirebirdWrite.cpp.
#include "nvdb/DbInterfaceFirebird.h"

#include "nvdb/DatabaseFirebird.h"
#include "nvdb/EngineErrors.h"
#include "nvdb/ParameterBinding.h"
#include "nvdb/fb/Blob.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "nvdb/fb/internal/StoreLoop.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <stdexcept>

namespace NVDB {

namespace {

// Blobs are read in pieces of at most this many bytes.
const std::size_t BlobPiece = 8192;

// Writes into the caller's string so that its storage can be reused from call to call. The cast to
// unsigned char is needed because toupper is undefined for negative char values.
void ToUpper(const std::string &text, std::string &upper) {
    upper.assign(text);
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Restores a Variant's track flag when a column load ends, thrown or not.
class TrackingOff {
public:
    explicit TrackingOff(Variant &target) : m_target(target), m_track(target.GetTrackChanges()) {
        target.SetTrackChanges(false);
    }
    ~TrackingOff() { m_target.SetTrackChanges(m_track); }
    TrackingOff(const TrackingOff &) = delete;
    TrackingOff &operator=(const TrackingOff &) = delete;

private:
    Variant &m_target;
    bool m_track;
};

} // namespace

DbInterfaceFirebird::DbInterfaceFirebird(DatabaseFirebird *database) : m_database(database) {}

// Defined here, where Statement, StoreLoop and Transaction are complete types; the header only
// declares them, and the unique_ptr members need the full types to delete their objects.
DbInterfaceFirebird::~DbInterfaceFirebird() = default;

void DbInterfaceFirebird::RequireOpened() const {
    if (!m_opened) throw std::runtime_error("Recordset not opened");
}

// Clears the state of an earlier opening, picks the transaction, executes, fetches the first row,
// indexes the columns and checks the key. m_opened is set last, so a throw on the way leaves the
// cursor closed, and the next Open or the destructor releases what had been created.
void DbInterfaceFirebird::Open(RecordsetType kind, const std::string &sql, boost::shared_ptr<ParametersImpl> params,
                               const std::string &tableName, const std::string &primaryKeyName) {
    if (m_opened) throw std::runtime_error("Recordset already opened");
    if (static_cast<int>(kind) < 0 || static_cast<int>(kind) > 4)
        throw std::invalid_argument("Unhandled recordset type");

    // The statement of an earlier opening goes before its transaction.
    m_statement.reset();
    m_ownTransaction.reset();
    m_transaction = nullptr;
    m_columnNames.clear();
    m_columnLookup.clear();
    m_firstOfItsName.clear();
    m_lastLookedUp = 0;
    m_lastInsert = nullptr;

    fb::Transaction *pending = m_database->PendingTransaction();
    // The isolation of a transaction is fixed when it starts, so this kind cannot borrow the
    // pending one and needs its own with Concurrency isolation.
    if (kind == RFO_RO) {
        if (pending != nullptr)
            throw std::runtime_error(
                "Unable to open a repeteable forward only recordset inside an expliciti transaction");
        m_ownTransaction.reset(new fb::Transaction(m_database->GetAttachment(), fb::AccessMode::Read,
                                                   fb::Isolation::Concurrency, fb::LockResolution::Wait));
        m_ownTransaction->Start();
        m_transaction = m_ownTransaction.get();
    } else if (pending != nullptr) {
        // Borrowed: m_ownTransaction stays null, which is how Close knows not to commit it.
        m_transaction = pending;
    } else {
        m_ownTransaction.reset(new fb::Transaction(m_database->GetAttachment(), fb::AccessMode::Read,
                                                   fb::Isolation::ReadCommitted, fb::LockResolution::Wait));
        m_ownTransaction->Start();
        m_transaction = m_ownTransaction.get();
    }

    m_statement.reset(new fb::Statement(*m_transaction));
    GuardEngineCall([&] { ExecuteWithParameters(*m_statement, *m_transaction, sql, params); });

    // The first row is fetched at once, so the flags start out true only for an empty result.
    // MoveNext later changes m_eof but leaves m_bof as it is.
    m_eof = m_bof = !m_statement->Fetch();

    const int columns = m_statement->Columns();
    m_columnNames.reserve(static_cast<std::size_t>(columns));
    for (int c = 1; c <= columns; ++c) {
        m_columnNames.push_back(m_statement->ColumnName(c));
        ToUpper(m_columnNames.back(), m_upperName);
        // emplace keeps an existing entry, so the first of several columns with one name wins. For
        // "SELECT a.ID, b.ID AS X" the name ID leads to column 1, although column 2 is called ID
        // as well.
        m_columnLookup.emplace(m_upperName, c);
    }
    // Aliases go in after all the names, so an alias cannot hide a column name. In the same
    // example X is added for column 2.
    for (int c = 1; c <= columns; ++c) {
        ToUpper(m_statement->ColumnAlias(c), m_upperName);
        m_columnLookup.emplace(m_upperName, c);
    }
    for (int c = 1; c <= columns; ++c) {
        ToUpper(m_columnNames[static_cast<std::size_t>(c - 1)], m_upperName);
        // Marks the columns that the map gives for their own name, here column 1 but not column 2.
        // LookUpColumn's shortcut depends on it.
        m_firstOfItsName.push_back(m_columnLookup[m_upperName] == c);
    }

    if (kind == FO_RW || kind == FB_RW || kind == FO_AP) {
        if (tableName.empty() || primaryKeyName.empty())
            throw std::invalid_argument("You must supply tableName and primaryKeyName for a read-write recordset");
        bool found = false;
        // The key name must be spelt as the engine reports it: this comparison is case-sensitive,
        // while LookUpColumn is not.
        for (int c = 1; c <= columns && !found; ++c)
            found = m_statement->ColumnName(c) == primaryKeyName || m_statement->ColumnAlias(c) == primaryKeyName;
        if (!found) throw std::invalid_argument("The resultset does not contain a column named as primaryKeyName");
        m_tableName = tableName;
        m_primaryKeyName = primaryKeyName;
        m_primaryKeyColumn = LookUpColumn(primaryKeyName);
    }
    m_kind = kind;
    m_opened = true;
}

void DbInterfaceFirebird::Close() {
    if (!m_opened) throw std::runtime_error("Recordset already closed");
    // The store requests are finished first, then the statement is closed, and only then is the
    // transaction it reads in committed. A borrowed transaction stays open for its owner.
    DropStoreLoops();
    m_statement->Close();
    if (m_ownTransaction) {
        m_ownTransaction->Commit();
        m_ownTransaction.reset();
        m_transaction = nullptr;
    }
    m_opened = false;
}

bool DbInterfaceFirebird::MoveNext() {
    // Tested before RequireOpened, so a cursor that was never opened, whose m_eof starts as true,
    // reports EOF rather than "Recordset not opened".
    if (m_eof) throw std::runtime_error("MoveNext() called when at EOF");
    RequireOpened();
    m_eof = !m_statement->Fetch();
    return !m_eof;
}

int DbInterfaceFirebird::ColumnCount() {
    RequireOpened();
    return static_cast<int>(m_columnNames.size());
}

// Tries the column after the last hit, then the upper-cased map, and last the statement itself.
// The first two remember their hit in m_lastLookedUp, so the next call continues from there.
int DbInterfaceFirebird::LookUpColumn(const std::string &name) {
    // Callers mostly ask for the columns in the same order row after row:
    // the column after the last one found, spelt exactly as the engine
    // reports it, is the answer when no earlier column has that name.
    const int columns = static_cast<int>(m_columnNames.size());
    assert(m_lastLookedUp >= 0 && m_lastLookedUp <= columns);
    assert(m_firstOfItsName.size() == m_columnNames.size());
    if (columns > 0) {
        // Wraps round at the end of the row: with 3 columns, a last hit of 0, 1, 2 or 3 gives the
        // guess 1, 2, 3 or 1.
        const int guess = m_lastLookedUp % columns + 1;
        // Without the flag the shortcut could disagree with the map: with two columns named ID,
        // asking for ID twice would give 1 and then 2.
        if (m_firstOfItsName[static_cast<std::size_t>(guess - 1)] &&
            m_columnNames[static_cast<std::size_t>(guess - 1)] == name) {
            m_lastLookedUp = guess;
            return guess;
        }
    }
    ToUpper(name, m_upperName);
    const auto found = m_columnLookup.find(m_upperName);
    if (found != m_columnLookup.end()) {
        m_lastLookedUp = found->second;
        return found->second;
    }
    // Not there: let the client layer say so in its own words.
    try {
        // Thrown inside the try so that a cursor without a statement also ends in a
        // CDataErrorException naming the column.
        if (!m_statement) throw fb::LogicException("Statement::ColumnNum", "No statement is prepared");
        return m_statement->ColumnNum(name);
    } catch (const fb::LogicException &error) {
        throw CDataErrorException(error, "column name: " + name);
    }
}

// Every call loads the same m_scratch, so references from two calls refer to one object, which
// holds the later column.
Variant &DbInterfaceFirebird::Field(const std::string &name) {
    const int column = LookUpColumn(name);
    ReadColumn(m_scratch, column);
    return m_scratch;
}

int DbInterfaceFirebird::ColumnIndex(const std::string &name) { return LookUpColumn(name) - 1; }

// row must have room for ColumnCount() Variants. That call also refuses a closed cursor before
// anything is written.
void DbInterfaceFirebird::ReadRow(Variant *row) {
    const int columns = ColumnCount();
    for (int c = 1; c <= columns; ++c) {
        ReadColumn(row[c - 1], c);
        row[c - 1].ClearModified();
    }
}

void DbInterfaceFirebird::ReadColumn(Variant &target, int column) {
    assert(column >= 1 && column <= static_cast<int>(m_columnNames.size()));
    // Covers the early return for null as well as a getter that throws.
    TrackingOff tracking(target);
    const fb::Statement &st = *m_statement;
    if (st.IsNull(column)) {
        target.SetNull();
        return;
    }
    switch (st.ColumnType(column)) {
    case fb::SqlType::String:
        target.SetString(st.GetString(column));
        break;
    case fb::SqlType::Smallint:
    case fb::SqlType::Integer:
    // A NUMERIC(9,2) value of 12.34 is stored as the integer 1234 with scale -2 and is read as a
    // double; with scale 0 the integer width picks the setter.
    case fb::SqlType::Largeint:
        // NUMERIC and DECIMAL columns are scaled integers: read them as
        // reals, or their decimals would be lost.
        if (st.ColumnScale(column) < 0)
            target.SetDouble(st.GetDouble(column));
        else if (st.ColumnType(column) == fb::SqlType::Smallint)
            target.SetShort(st.GetInt16(column));
        else if (st.ColumnType(column) == fb::SqlType::Integer)
            target.SetLong(st.GetInt32(column));
        else
            target.SetLargeInt(st.GetInt64(column));
        break;
    case fb::SqlType::Float:
        target.SetFloat(st.GetFloat(column));
        break;
    case fb::SqlType::Double:
        target.SetDouble(st.GetDouble(column));
        break;
    case fb::SqlType::Timestamp:
    case fb::SqlType::Date: {
        const fb::Timestamp t = st.GetTimestamp(column);
        // The constructor checks the parts again through SetDate and SetTime, so a value outside
        // their ranges throws LogicExceptionImpl.
        target.SetTimestamp(
            Timestamp(t.Year(), t.Month(), t.Day(), t.Hours(), t.Minutes(), t.Seconds(), t.SubSeconds()));
        break;
    }
    case fb::SqlType::Blob:
        ReadBlob(target, column);
        break;
    default:
        // TIME, ARRAY and BOOLEAN columns are not read.
        break;
    }
}

void DbInterfaceFirebird::ReadBlob(Variant &target, int column) {
    fb::Blob blob = m_statement->GetBlob(column);
    blob.Open();
    const std::size_t total = blob.TotalLength();
    // The length is handed over as an unsigned below; this limit keeps that cast from cutting it
    // short.
    if (total > 0xFFFFFFFFu) throw std::runtime_error("A blob of more than 4 GB cannot be held in a Variant");
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[total]);
    std::size_t got = 0;
    // Read may return less than was asked, so got advances by what really came. Full reads of a
    // 20000-byte blob take 8192, 8192 and 3616 bytes; an empty blob skips the loop.
    while (got < total) {
        const std::size_t piece = blob.Read(bytes.get() + got, std::min(BlobPiece, total - got));
        // Without this a blob that ends early would loop forever. The Variant then gets the length
        // really read, not total.
        if (piece == 0) break;
        got += piece;
    }
    blob.Close();
    target.SetBlob(std::move(bytes), static_cast<unsigned>(got));
}

} // namespace NVDB
