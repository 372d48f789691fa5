// The forward-only read-write recordset: one row buffer, reused for every
// row and every AddNew, and the edit mode that decides what Update writes.
//
//   from     operation                 to
//   0        Edit / AddNew             1 / 2
//   1, 2     Update (stored or not)    0
//   any      CancelUpdate              0
//   0, 1, 2  Delete                    3 when it succeeds, else 0
//   any      MoveNext, Open            0
//   3        anything else but Close   "The current row has been deleted ..."
#include "nvdb/Recordset_FO_RW.h"

#include <cassert>
#include <stdexcept>

namespace NVDB {

void Recordset_FO_RW::Open(const std::string &sql, boost::shared_ptr<ParametersImpl> params,
                           const std::string &tableName, const std::string &primaryKeyName) {
    // The base class opens the cursor first, since the column count and the first row are read
    // from it.
    Recordset_FO_RO::Open(sql, params, tableName, primaryKeyName);
    m_columnCount = m_cursor->ColumnCount();
    m_rowBuffer.assign(static_cast<std::size_t>(m_columnCount), Variant());
    m_currentRow = &m_rowBuffer;
    // An empty result leaves the buffer as a row of null values. The row pointer is set all the
    // same, so AddNew has a row to fill.
    if (!m_cursor->IsEOF()) m_cursor->ReadRow(m_rowBuffer.data());
    m_editMode = EM_NONE;
}

void Recordset_FO_RW::Close() {
    // The base class throws when the recordset is not open, and then the row buffers are left
    // alone. ReleaseRowBuffers is virtual, so a derived kind drops its own rows at this point too.
    Recordset_FO_RO::Close();
    ReleaseRowBuffers();
}

void Recordset_FO_RW::ReleaseRowBuffers() {
    m_currentRow = nullptr;
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    Row().swap(m_rowBuffer);
}

void Recordset_FO_RW::MoveNext() {
    Recordset_FO_RO::MoveNext();
    if (!m_cursor->IsEOF()) m_cursor->ReadRow(m_rowBuffer.data());
    // RequireRow is not called here, so moving on is allowed from a deleted row and makes Field
    // usable again.
    m_editMode = EM_NONE;
}

void Recordset_FO_RW::RequireRow() const {
    RequireOpened();
    if (m_editMode == EM_DELETED)
        throw std::runtime_error("The current row has been deleted and it is not accessible any more");
}

Recordset_FO_RW::Row &Recordset_FO_RW::CurrentRow() const {
    if (m_currentRow == nullptr) throw std::runtime_error("There is no current row");
    return *m_currentRow;
}

Variant &Recordset_FO_RW::Field(const std::string &name) {
    RequireRow();
    Row &row = CurrentRow();
    return row[static_cast<std::size_t>(m_cursor->ColumnIndex(name))];
}

void Recordset_FO_RW::Edit() {
    RequireRow();
    if (m_editMode != EM_NONE) throw std::runtime_error("Called Edit() with recordset in Edit or AddNew mode");
    // Called only for its exception: without a current row the edit mode stays 0.
    CurrentRow();
    m_editMode = EM_EDIT;
}

void Recordset_FO_RW::AddNew() {
    RequireRow();
    if (m_editMode != EM_NONE) throw std::runtime_error("Called AddNew() with recordset in Edit or AddNew mode");
    Row &row = CurrentRow();
    m_editMode = EM_ADDNEW;
    // The buffer still holds the previous row. SetNull always sets the modified flag, so
    // ClearModified has to follow it; afterwards only columns the caller fills count as modified.
    for (Variant &value : row) {
        value.SetNull();
        value.ClearModified();
    }
}

void Recordset_FO_RW::Update() {
    RequireRow();
    if (m_editMode != EM_EDIT && m_editMode != EM_ADDNEW)
        throw std::runtime_error("Called Update() without a previous call to Edit() orAddNew()");
    StoreCurrentRow();
}

void Recordset_FO_RW::StoreCurrentRow() {
    const EditMode mode = m_editMode;
    assert(mode == EM_EDIT || mode == EM_ADDNEW);
    // Reset before the write, so a write that throws leaves no edit pending and the caller has to
    // begin again with Edit or AddNew.
    m_editMode = EM_NONE;
    Row &row = CurrentRow();
    if (mode == EM_ADDNEW) {
        m_cursor->InsertRow(row.data());
        return;
    }
    // One modified column is enough to send the row; with none modified, no statement is run. An
    // insert above skips this test, so an untouched new row is still written.
    for (const Variant &value : row) {
        if (value.IsModified()) {
            m_cursor->UpdateRow(row.data());
            return;
        }
    }
}

void Recordset_FO_RW::CancelUpdate() {
    RequireOpened();
    m_editMode = EM_NONE;
}

void Recordset_FO_RW::Delete() {
    RequireRow();
    Row &row = CurrentRow();
    // A pending edit is given up before the delete is tried. Mode 3 is set only once DeleteRow has
    // returned, so a failed delete leaves the row accessible.
    m_editMode = EM_NONE;
    m_cursor->DeleteRow(row.data());
    m_editMode = EM_DELETED;
}

} // namespace NVDB
