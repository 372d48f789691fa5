// Internal to nvdb: Recordset_FO_RW, the forward-only read-write recordset. One
// row buffer of Variants holds the current row; Edit / AddNew / Update /
// CancelUpdate / Delete store it back into the table named at opening, keyed
// on its primary-key column, through the cursor object.
#pragma once

#include "nvdb/Recordset_FO_RO.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NVDB {

class Recordset_FO_RW : public Recordset_FO_RO {
public:
    using Recordset_FO_RO::Recordset_FO_RO;

    using RecordsetBase::Open;
    void Open(const std::string &sql, boost::shared_ptr<ParametersImpl> params, const std::string &tableName,
              const std::string &primaryKeyName) override;
    void Close() override;
    void MoveNext() override;
    void Edit() override;
    void AddNew() override;
    void Update() override;
    void CancelUpdate() override;
    void Delete() override;
    using RecordsetBase::Field;
    Variant &Field(const std::string &name) override;

    enum EditMode { EM_NONE = 0, EM_EDIT = 1, EM_ADDNEW = 2, EM_DELETED = 3 };
    EditMode GetEditMode() const { return m_editMode; }

protected:
    using Row = std::vector<Variant>;

    void ReleaseRowBuffers() override;
    // Opened, and the current row not deleted.
    void RequireRow() const;
    // The row that Field reads and Update and Delete write from; may be
    // absent in the buffered kind.
    Row &CurrentRow() const;
    // Writes the current row (mode 1: UPDATE when something changed; mode
    // 2: INSERT); edit mode 0 afterwards, also when writing throws.
    void StoreCurrentRow();

    EditMode m_editMode = EM_NONE;
    int m_columnCount = 0;
    Row m_rowBuffer;
    Row *m_currentRow = nullptr;
};

} // namespace NVDB
