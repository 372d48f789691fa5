// Snapshot and table recordsets over the work database.
#include "exporter/ArchiveRecordset.h"

#include "exporter/ArchiveErrors.h"

#include <strings.h>

namespace archive {

namespace {

// The Jet type of a result column without a declared type (an expression
// such as count(...)), from what SQLite holds.
jet::JetType TypeOfStored(int sqliteType) {
    switch (sqliteType) {
    case SQLITE_FLOAT:
        return jet::JetType::Double;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return jet::JetType::Text;
    // Integers and NULL both end here, so an untyped expression that is null on one row reports
    // Long there, even if it reports Double on a row holding a float.
    default:
        return jet::JetType::Long;
    }
}

} // namespace

// Three members describe the position: pos_ is the row the caller is on, stmtRow_ the row the
// statement stands on (-1 for none), and count_ the number of rows, negative until known. Moves
// may change pos_ alone; Fetch later brings the statement to it.
SnapshotRecordset::SnapshotRecordset(std::shared_ptr<WorkDatabase> db, const std::string &sql)
    : db_(std::move(db)), stmt_(new SqliteStatement(db_->Sql().Prepare(sql))) {
    sqlite3_stmt *s = stmt_->Get();
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const char *decl = sqlite3_column_decltype(s, i);
        auto type = decl ? jet::ParseJetTypeName(decl) : std::nullopt;
        columns_.push_back({sqlite3_column_name(s, i), type.has_value(), type.value_or(jet::JetType::Long)});
    }
    // The first step is taken here so that IsBOF and IsEOF can tell an empty result before any
    // move.
    if (stmt_->Step()) {
        stmtRow_ = 0;
    } else {
        count_ = 0;
        eof_ = true;
    }
}

void SnapshotRecordset::CheckOpen() const {
    if (!stmt_) throw ArchiveError(kErrClosed, "The recordset is closed.");
}

bool SnapshotRecordset::IsBOF() const {
    CheckOpen();
    // No move goes back before the first row, so only an empty result is at BOF.
    return count_ == 0;
}

bool SnapshotRecordset::IsEOF() const {
    CheckOpen();
    return eof_;
}

void SnapshotRecordset::MoveFirst() {
    CheckOpen();
    if (count_ == 0) throw ArchiveError(kErrNoCurrentRecord, "No current record.");
    pos_ = 0;
    eof_ = false;
}

void SnapshotRecordset::MoveLast() {
    CheckOpen();
    if (count_ == 0) throw ArchiveError(kErrNoCurrentRecord, "No current record.");
    if (count_ < 0) {
        // Counts the rest of the rows; the last row is fetched again when read.
        if (stmtRow_ < 0) {
            stmt_->Reset();
            stmtRow_ = stmt_->Step() ? 0 : -1;
        }
        // Counting goes on from the row the statement is on: standing on row 1 of five, rows
        // starts at 2 and three more steps make 5.
        long rows = stmtRow_ + 1;
        while (stmt_->Step()) ++rows;
        count_ = rows;
        // The statement has run past its end, so -1 makes the next Fetch start it again.
        stmtRow_ = -1;
    }
    pos_ = count_ - 1;
    eof_ = false;
}

void SnapshotRecordset::MoveNext() {
    CheckOpen();
    if (eof_) throw ArchiveError(kErrNoCurrentRecord, "No current record.");
    // After MoveFirst or MoveLast the statement may be on another row than pos_, and stepping from
    // there would land on the wrong one.
    Fetch();
    if (stmt_->Step()) {
        ++stmtRow_;
        ++pos_;
    } else {
        // The failed step shows that pos_ was the last row: from pos_ 2 of three rows, count_
        // becomes 3 and pos_ 3, one past the end.
        count_ = pos_ + 1;
        pos_ = count_;
        stmtRow_ = -1;
        eof_ = true;
    }
}

long SnapshotRecordset::RecordCount() const {
    CheckOpen();
    // Before the last row has been reached a snapshot counts the rows seen.
    return count_ >= 0 ? count_ : pos_ + 1;
}

void SnapshotRecordset::Fetch() const {
    if (stmtRow_ == pos_) return;
    // SQLite statements only step forward, so an earlier row is reached by running the query again
    // from its start. This needs the query to give its rows in the same order each time.
    if (stmtRow_ < 0 || stmtRow_ > pos_) {
        stmt_->Reset();
        stmtRow_ = -1;
    }
    while (stmtRow_ < pos_) {
        if (!stmt_->Step()) throw ArchiveError(kErrNoCurrentRecord, "No current record.");
        ++stmtRow_;
    }
}

int SnapshotRecordset::ColumnIndex(const std::string &name) const {
    // Names already resolved are kept in asked_ in the order first asked, and nextAsked_ guesses
    // the next one. With A, B, C read on every row, B and C match here at once; A finds nextAsked_
    // at 3, and the loop below finds it at its first entry. The comparison is exact, so another
    // spelling of a column gets its own entry.
    if (nextAsked_ < asked_.size() && asked_[nextAsked_].first == name) return asked_[nextAsked_++].second;
    for (size_t k = 0; k < asked_.size(); ++k) {
        if (asked_[k].first == name) {
            nextAsked_ = k + 1;
            return asked_[k].second;
        }
    }
    // The first match wins when two result columns share a name.
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (strcasecmp(columns_[i].name.c_str(), name.c_str()) == 0) {
            asked_.emplace_back(name, static_cast<int>(i));
            nextAsked_ = asked_.size();
            return static_cast<int>(i);
        }
    }
    return -1;
}

Value SnapshotRecordset::Field(const std::string &name) const {
    CheckOpen();
    const int index = ColumnIndex(name);
    if (index < 0) throw ArchiveError(kErrNoSuchField, "Item not found in this collection: no field '" + name + "'.");
    if (eof_ || count_ == 0) throw ArchiveError(kErrNoCurrentRecord, "No current record.");
    Fetch();
    sqlite3_stmt *s = stmt_->Get();
    const Column &column = columns_[index];
    // Read before any value is extracted, because SQLite leaves the column type undefined after a
    // conversion.
    int stored = sqlite3_column_type(s, index);
    Value v;
    v.type = column.typed ? column.type : TypeOfStored(stored);
    if (stored == SQLITE_NULL) return v; // (a Boolean only on an outer join's missing side)
    v.isNull = false;
    switch (v.type) {
    case jet::JetType::Single:
        v.single = static_cast<float>(sqlite3_column_double(s, index));
        break;
    case jet::JetType::Double:
    case jet::JetType::DateTime:
        v.real = sqlite3_column_double(s, index);
        break;
    case jet::JetType::Text:
    case jet::JetType::Memo: {
        const unsigned char *text = sqlite3_column_text(s, index);
        // The byte count is asked after sqlite3_column_text, so it measures the UTF-8 form. The
        // bytes are copied because the pointer lasts only until the statement moves or is reset.
        v.text.assign(reinterpret_cast<const char *>(text), sqlite3_column_bytes(s, index));
        break;
    }
    default:
        v.integer = sqlite3_column_int64(s, index);
        break;
    }
    return v;
}

bool SnapshotRecordset::SeekPrimaryKeyNoMatch(const Value &) {
    CheckOpen();
    throw ArchiveError(kErrNotSupported,
                       "Operation is not supported for this type of object: Seek needs a table recordset.");
}

// The missing statement is what CheckOpen recognises as closed.
void SnapshotRecordset::Close() { stmt_.reset(); }

TableRecordset::TableRecordset(std::shared_ptr<WorkDatabase> db, LoadedTable &table)
    : SnapshotRecordset(db, "SELECT * FROM " + QuoteName(table.name)), table_(table) {
    // With the count known from loading, RecordCount is exact at once and MoveLast need not step
    // through the rows.
    count_ = table.rows;
}

// The lookup runs in a statement of its own, which leaves the recordset's position alone.
bool TableRecordset::SeekPrimaryKeyNoMatch(const Value &key) {
    IsBOF(); // rejects a closed recordset
    db_->ReadPrimaryKey(table_);
    if (table_.primaryKey.empty())
        throw ArchiveError(kErrNotSupported, "Table '" + table_.name + "' has no index 'PrimaryKey'.");
    const ArchiveColumn &column = table_.primaryKey.front();
    // The index is built at the first seek only; SQLite would refuse a second one of the same
    // name.
    if (!table_.keyIndexed) {
        db_->Sql().Execute("CREATE INDEX " + QuoteName("PrimaryKey_" + table_.name) + " ON " + QuoteName(table_.name) +
                           " (" + QuoteName(column.name) + ")");
        table_.keyIndexed = true;
    }
    if (key.isNull) return true;
    SqliteStatement find = db_->Sql().Prepare("SELECT 1 FROM " + QuoteName(table_.name) + " WHERE " +
                                              QuoteName(column.name) + " = ? LIMIT 1");
    switch (key.type) {
    case jet::JetType::Single:
        sqlite3_bind_double(find.Get(), 1, key.single);
        break;
    case jet::JetType::Double:
    case jet::JetType::DateTime:
        sqlite3_bind_double(find.Get(), 1, key.real);
        break;
    case jet::JetType::Text:
    case jet::JetType::Memo:
        // SQLITE_STATIC makes no copy of the text, which is enough because `find` is gone before
        // the caller's key can be.
        sqlite3_bind_text(find.Get(), 1, key.text.data(), static_cast<int>(key.text.size()), SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_int64(find.Get(), 1, key.integer);
        break;
    }
    return !find.Step();
}

} // namespace archive
