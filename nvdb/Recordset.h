// Recordsets: a SELECT walked row by row, and for the read-write kinds the
// current row stored back into one table with generated INSERT, UPDATE and
// DELETE statements keyed on a primary-key column named at opening.
//
// RecordsetBase declares every operation; each kind defines those it has and
// the others throw std::logic_error "Undefined method for this object".
//   Recordset_FO_RO   forward-only, read-only: Field reads the engine row.
//   Recordset_RFO_RO  the same in its own snapshot transaction; MoveFirst
//                     runs the query again.
//   Recordset_FO_RW   forward-only, read-write: a row buffer of Variants,
//                     Edit / AddNew / Update / CancelUpdate / Delete.
//   Recordset_FB_RW   read-write with every fetched row kept in a cache:
//                     moves backwards, absolute positions, saved positions.
// Recordsets come from DatabaseBase::CreateRecordset and keep a plain pointer
// to that database object: destroy them before it.
#pragma once

#include "nvdb/Database.h"
#include "nvdb/Variant.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <memory>
#include <stack>
#include <string>
#include <vector>

namespace NVDB {

class DbInterfaceBase;

class RecordsetBase {
public:
    RecordsetBase() = default;
    RecordsetBase(const RecordsetBase&) = delete;
    RecordsetBase& operator=(const RecordsetBase&) = delete;
    virtual ~RecordsetBase();

    // Runs sql with params bound to its "?" markers. The read-write kinds
    // need the table to write into and its key column (name as the result
    // reports it, case-sensitive); the read-only kinds ignore both.
    virtual void Open(const std::string& sql, boost::shared_ptr<ParametersImpl> params,
                      const std::string& tableName, const std::string& primaryKeyName) = 0;
    virtual void Open(const std::string& sql, const std::string& tableName = std::string(),
                      const std::string& primaryKeyName = std::string());
    virtual void Close() = 0;
    virtual bool IsEOF() = 0;
    virtual bool IsBOF() = 0;
    virtual bool IsEmpty();
    virtual void MoveNext() = 0;
    virtual void MovePrevious();
    virtual void MoveFirst();
    virtual void MoveLast();
    virtual void MoveAbsolute(int position);
    virtual int GetAbsolutePosition();
    virtual void SaveAbsolutePosition();
    virtual void RestoreAbsolutePosition();
    virtual int GetCachedRowCount();
    virtual bool IsFullyCached();
    virtual void Edit();
    virtual void AddNew();
    virtual void Update();
    virtual void CancelUpdate();
    virtual void Delete();
    // The value of a column of the current row, looked up by name without
    // regard to case (first the column names, then the aliases).
    virtual Variant& Field(const char* name);
    virtual Variant& Field(const std::string& name) = 0;

    // The SQL text of the last opening.
    const std::string& GetSQL() const { return m_sql; }

protected:
    // Frees the row storage when the recordset closes.
    virtual void ReleaseRowBuffers();

    std::string m_sql;
};

class Recordset_FO_RO : public RecordsetBase {
public:
    Recordset_FO_RO(std::unique_ptr<DbInterfaceBase> cursor, RecordsetType type);
    ~Recordset_FO_RO() override;

    using RecordsetBase::Open;
    void Open(const std::string& sql, boost::shared_ptr<ParametersImpl> params,
              const std::string& tableName, const std::string& primaryKeyName) override;
    void Close() override;
    bool IsEOF() override;
    bool IsBOF() override;
    void MoveNext() override;
    using RecordsetBase::Field;
    Variant& Field(const std::string& name) override;

    RecordsetType GetType() const { return m_type; }

protected:
    void RequireOpened() const;

    std::unique_ptr<DbInterfaceBase> m_cursor;
    RecordsetType m_type;
    bool m_opened = false;
};

class Recordset_RFO_RO : public Recordset_FO_RO {
public:
    using Recordset_FO_RO::Recordset_FO_RO;

    // Closes and runs the stored SQL text again (without the parameters of
    // the first opening) in a new snapshot transaction.
    void MoveFirst() override;
};

class Recordset_FO_RW : public Recordset_FO_RO {
public:
    using Recordset_FO_RO::Recordset_FO_RO;

    using RecordsetBase::Open;
    void Open(const std::string& sql, boost::shared_ptr<ParametersImpl> params,
              const std::string& tableName, const std::string& primaryKeyName) override;
    void Close() override;
    void MoveNext() override;
    void Edit() override;
    void AddNew() override;
    void Update() override;
    void CancelUpdate() override;
    void Delete() override;
    using RecordsetBase::Field;
    Variant& Field(const std::string& name) override;

    enum EditMode { EM_NONE = 0, EM_EDIT = 1, EM_ADDNEW = 2, EM_DELETED = 3 };
    EditMode GetEditMode() const { return m_editMode; }

protected:
    using Row = std::vector<Variant>;

    void ReleaseRowBuffers() override;
    // Opened, and the current row not deleted.
    void RequireRow() const;
    // The row that Field reads and Update and Delete write from; may be
    // absent in the buffered kind.
    Row& CurrentRow() const;
    // Writes the current row (mode 1: UPDATE when something changed; mode
    // 2: INSERT); edit mode 0 afterwards, also when writing throws.
    void StoreCurrentRow();

    EditMode m_editMode = EM_NONE;
    int m_columnCount = 0;
    Row m_rowBuffer;
    Row* m_currentRow = nullptr;
};

class Recordset_FB_RW : public Recordset_FO_RW {
public:
    using Recordset_FO_RW::Recordset_FO_RW;
    ~Recordset_FB_RW() override;

    using RecordsetBase::Open;
    void Open(const std::string& sql, boost::shared_ptr<ParametersImpl> params,
              const std::string& tableName, const std::string& primaryKeyName) override;
    bool IsEOF() override;
    bool IsBOF() override;
    void MoveNext() override;
    void MovePrevious() override;
    void MoveFirst() override;
    void MoveLast() override;
    void MoveAbsolute(int position) override;
    int GetAbsolutePosition() override;
    void SaveAbsolutePosition() override;
    void RestoreAbsolutePosition() override;
    int GetCachedRowCount() override;
    bool IsFullyCached() override;
    void AddNew() override;
    void Update() override;
    void CancelUpdate() override;
    void Delete() override;

protected:
    void ReleaseRowBuffers() override;

private:
    // Appends the cursor's current engine row to the cache and makes it the
    // current row.
    void CacheEngineRow();
    // The cached row at the position, or none outside the cache.
    void SetCurrentToPosition();
    // Ends every move: drops a new row that was not stored, takes a row
    // deleted before the move out of the cache, edit mode 0.
    void EndMove(EditMode startMode);

    std::deque<std::unique_ptr<Row>> m_cache;
    int m_cachedRowCount = 0;
    int m_position = -1;
    std::stack<int> m_savedPositions;
    bool m_eof = true;
    bool m_bof = true;
    bool m_fullyFetched = false;
    std::unique_ptr<Row> m_newRow;  // the row being built by AddNew
    Row* m_deletedRow = nullptr;     // the row Delete removed from the table
};

} // namespace NVDB
