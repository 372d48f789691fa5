// The buffered read-write recordset: every fetched row stays in a cache, so
// the caller can move backwards, jump to a cached position and save and
// restore positions; rows are fetched from the engine only when a move goes
// past the last cached one. Writing works as in the forward-only kind; a
// stored new row goes to the front of the cache, and a deleted row leaves the
// cache at the next move.
#include "nvdb/Recordset_FB_RW.h"

#include "nvdb/Exceptions.h"

#include <algorithm>

namespace NVDB {

namespace {

// Saved positions that stand for a state rather than a row.
const int SavedAtBOF = -1;
// All three markers are negative, so they cannot be mistaken for a row position, which starts at
// 0.
const int SavedAtEOF = -2;
const int SavedWhenEmpty = -3;

} // namespace

Recordset_FB_RW::~Recordset_FB_RW() = default;

void Recordset_FB_RW::Open(const std::string &sql, boost::shared_ptr<ParametersImpl> params,
                           const std::string &tableName, const std::string &primaryKeyName) {
    // The base opening comes first because the lines below read the cursor.
    Recordset_FO_RO::Open(sql, params, tableName, primaryKeyName);
    m_columnCount = m_cursor->ColumnCount();
    m_cache.clear();
    m_cachedRowCount = 0;
    m_position = -1;
    m_savedPositions = std::stack<int>();
    m_fullyFetched = false;
    m_newRow.reset();
    m_deletedRow = nullptr;
    m_currentRow = nullptr;
    m_bof = m_cursor->IsBOF();
    m_eof = m_cursor->IsEOF();
    // Both flags set means an empty result: nothing is cached and m_position stays at -1.
    // Otherwise the first row is cached at once and becomes position 0.
    if (!(m_bof && m_eof)) {
        CacheEngineRow();
        m_position = 0;
    }
    m_editMode = EM_NONE;
}

void Recordset_FB_RW::ReleaseRowBuffers() {
    // The plain pointers are cleared before the rows they may point to are freed.
    m_currentRow = nullptr;
    m_deletedRow = nullptr;
    m_newRow.reset();
    m_cache.clear();
    m_cachedRowCount = 0;
    Recordset_FO_RW::ReleaseRowBuffers();
}

// Appends the engine's present row and makes it current. The cache holds pointers to rows, so a
// Row keeps its address when others are added at either end, and m_currentRow and m_deletedRow
// stay valid. The row is added only after ReadRow has succeeded.
void Recordset_FB_RW::CacheEngineRow() {
    std::unique_ptr<Row> row(new Row(static_cast<std::size_t>(m_columnCount)));
    m_cursor->ReadRow(row->data());
    m_cache.push_back(std::move(row));
    m_currentRow = m_cache.back().get();
    ++m_cachedRowCount;
}

// A position outside the cache, such as -1 or the row count at EOF, gives no current row.
void Recordset_FB_RW::SetCurrentToPosition() {
    m_currentRow = (m_position >= 0 && m_position < m_cachedRowCount) ? m_cache[m_position].get() : nullptr;
}

// The last step of each move, run once the new position is set. startMode is the mode from before
// the move and tells whether a deleted row is still waiting to leave the cache.
void Recordset_FB_RW::EndMove(EditMode startMode) {
    // A new row that was never stored is dropped.
    if (m_newRow) {
        if (m_currentRow == m_newRow.get()) m_currentRow = nullptr;
        m_newRow.reset();
    }
    if (startMode == EM_DELETED && m_deletedRow != nullptr) {
        const auto found = std::find_if(m_cache.begin(), m_cache.end(),
                                        [this](const std::unique_ptr<Row> &row) { return row.get() == m_deletedRow; });
        if (found != m_cache.end()) {
            const int index = static_cast<int>(found - m_cache.begin());
            const bool wasCurrent = m_currentRow == m_deletedRow;
            m_cache.erase(found);
            --m_cachedRowCount;
            // Rows behind the erased one shift down by one. After deleting row 2, MoveNext sets
            // position 3; the erasure turns that into 2, where the same row now lies.
            if (index < m_position) --m_position;
            // The move ended on the deleted row itself, as MoveFirst does after row 0 was deleted.
            // The pointer is set anew, to the row that has taken the place or to null.
            if (wasCurrent) SetCurrentToPosition();
        }
    }
    m_deletedRow = nullptr;
    m_editMode = EM_NONE;
}

bool Recordset_FB_RW::IsEOF() {
    RequireOpened();
    return m_eof;
}

bool Recordset_FB_RW::IsBOF() {
    RequireOpened();
    return m_bof;
}

void Recordset_FB_RW::MoveNext() {
    RequireOpened();
    const EditMode startMode = m_editMode;
    if (m_bof) {
        m_bof = false;
        m_position = -1;
    }
    if (m_eof) ThrowRuntimeError("MoveNext() called when at EOF");
    ++m_position;
    // The engine is asked only when the step leaves the cache. With 3 rows cached, moving from
    // position 2 gives 3, so a fourth row is fetched to index 3 or EOF is reported.
    if (m_position == m_cachedRowCount) {
        if (m_cursor->IsEOF()) {
            m_eof = true;
        } else if (!m_cursor->MoveNext()) {
            m_eof = true;
            m_fullyFetched = true;
        } else {
            CacheEngineRow();
        }
    }
    SetCurrentToPosition();
    EndMove(startMode);
}

void Recordset_FB_RW::MovePrevious() {
    RequireOpened();
    if (m_bof) ThrowRuntimeError("MovePrevious() called when at BOF");
    const EditMode startMode = m_editMode;
    // At EOF m_position equals the row count, so one step down lands on the last cached row.
    --m_position;
    m_eof = false;
    if (m_position < 0) {
        m_position = -1;
        m_bof = true;
        // The deleted row left as the current row goes with it (EndMove).
    } else {
        SetCurrentToPosition();
    }
    EndMove(startMode);
}

void Recordset_FB_RW::MoveFirst() {
    RequireOpened();
    // An empty recordset is left as it is without an error, unlike in MoveAbsolute.
    if (m_bof && m_eof) return;
    const EditMode startMode = m_editMode;
    m_position = 0;
    SetCurrentToPosition();
    m_bof = false;
    m_eof = false;
    EndMove(startMode);
}

// Finding the last row means fetching and caching all remaining ones, so a large result costs time
// and memory here. The walk runs on to EOF and then takes one step back.
void Recordset_FB_RW::MoveLast() {
    RequireOpened();
    if (m_bof && m_eof) return;
    while (!m_eof) MoveNext();
    if (!m_bof) MovePrevious();
}

void Recordset_FB_RW::MoveAbsolute(int position) {
    RequireOpened();
    if (m_bof && m_eof) ThrowRuntimeError("MoveAbsolute() called for an empty recordset");
    // Only rows already cached can be reached; this method never fetches.
    if (position < 0 || position >= m_cachedRowCount) ThrowRuntimeError("MoveAbsolute() called for a non-cached row");
    const EditMode startMode = m_editMode;
    m_position = position;
    SetCurrentToPosition();
    m_bof = false;
    m_eof = false;
    EndMove(startMode);
}

// Counts from 0. It is -1 before the first row and equals the cached row count at EOF.
int Recordset_FB_RW::GetAbsolutePosition() {
    RequireOpened();
    return m_position;
}

void Recordset_FB_RW::SaveAbsolutePosition() {
    RequireOpened();
    if (m_eof && m_bof)
        m_savedPositions.push(SavedWhenEmpty);
    else if (m_eof)
        m_savedPositions.push(SavedAtEOF);
    else if (m_bof)
        m_savedPositions.push(SavedAtBOF);
    else
        m_savedPositions.push(m_position);
}

void Recordset_FB_RW::RestoreAbsolutePosition() {
    RequireOpened();
    if (m_savedPositions.empty())
        ThrowRuntimeError("RestoreAbsolutePosition() called without previous SaveAbsolutePosition()");
    const int saved = m_savedPositions.top();
    // Taken off the stack before the move, so a restore that throws still uses up its saved
    // position.
    m_savedPositions.pop();
    switch (saved) {
    case SavedWhenEmpty:
        break;
    case SavedAtEOF:
        // The state is rebuilt by moves rather than by setting the flags, so EndMove runs as
        // usual. EOF was reached before the save, so stepping on from the last cached row arrives
        // there again.
        MoveAbsolute(m_cachedRowCount - 1);
        MoveNext();
        break;
    case SavedAtBOF:
        MoveAbsolute(0);
        MovePrevious();
        break;
    default:
        MoveAbsolute(saved);
        break;
    }
}

int Recordset_FB_RW::GetCachedRowCount() {
    RequireOpened();
    return m_cachedRowCount;
}

// A result counts as fully fetched only once a move has run past its end. With 3 rows, standing on
// the third still gives false; the next MoveNext makes it true.
bool Recordset_FB_RW::IsFullyCached() {
    RequireOpened();
    return (m_bof && m_eof) || m_fullyFetched;
}

void Recordset_FB_RW::AddNew() {
    RequireRow();
    if (m_editMode != EM_NONE) throw std::runtime_error("Called AddNew() with recordset in Edit or AddNew mode");
    std::unique_ptr<Row> row(new Row(static_cast<std::size_t>(m_columnCount)));
    for (Variant &value : *row) {
        value.SetNull();
        value.ClearModified();
    }
    // The new row is held outside the cache and m_position is not changed, so a move that abandons
    // it starts from the old place.
    m_newRow = std::move(row);
    m_currentRow = m_newRow.get();
    m_editMode = EM_ADDNEW;
}

void Recordset_FB_RW::Update() {
    RequireRow();
    if (m_editMode != EM_ADDNEW) {
        Recordset_FO_RW::Update();
        return;
    }
    // Reset before the insert, so the mode is EM_NONE whether InsertRow succeeds or throws.
    m_editMode = EM_NONE;
    try {
        m_cursor->InsertRow(m_newRow->data());
    } catch (...) {
        // A rejected row is discarded, leaving no current row until the next move.
        m_newRow.reset();
        m_currentRow = nullptr;
        throw;
    }
    // Taking m_newRow over into the cache leaves it null, so EndMove will not drop the stored row,
    // and m_currentRow still points to it.
    m_cache.push_front(std::move(m_newRow));
    ++m_cachedRowCount;
    // Every older row moved up by one, so the position follows the row that was current before
    // AddNew: 2 becomes 3, and the new row is at 0.
    ++m_position;
}

void Recordset_FB_RW::CancelUpdate() {
    RequireOpened();
    if (m_editMode == EM_ADDNEW) {
        m_newRow.reset();
        // It pointed into the row just freed; the next move sets it again.
        m_currentRow = nullptr;
    }
    m_editMode = EM_NONE;
}

void Recordset_FB_RW::Delete() {
    // The pointer is taken before the base call and recorded only after it, so a delete that
    // throws marks no row. The row itself stays in the cache until EndMove removes it.
    Row *row = m_currentRow;
    Recordset_FO_RW::Delete();
    m_deletedRow = row;
}

} // namespace NVDB
