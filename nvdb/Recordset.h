// Recordsets: a SELECT walked row by row, and for the read-write kinds the
// current row stored back into one table with generated INSERT, UPDATE and
// DELETE statements keyed on a primary-key column named at opening.
//
// RecordsetBase declares every operation; each kind defines those it has and
// the others throw std::logic_error "Undefined method for this object".
//   FO_RO   forward-only, read-only: Field reads the engine row.
//   RFO_RO  the same in its own snapshot transaction; MoveFirst runs the
//           query again.
//   FO_RW   forward-only, read-write: a row buffer of Variants,
//           Edit / AddNew / Update / CancelUpdate / Delete.
//   FB_RW   read-write with every fetched row kept in a cache: moves
//           backwards, absolute positions, saved positions.
//   FO_AP   FO_RW for filling a table: in an explicit transaction the new
//           rows go in through a looping store request (the engine's
//           fastest way in) instead of an INSERT each, with the same values,
//           the same errors and at once visible to the transaction; Close
//           ends the request.
// Recordsets come from DatabaseBase::CreateRecordset (the classes of the
// kinds, Recordset_<kind>, are internal to the library) and keep a plain
// pointer to that database object: destroy them before it.
#pragma once

#include "nvdb/Database.h"
#include "nvdb/Variant.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace NVDB {

class RecordsetBase {
public:
    RecordsetBase() = default;
    RecordsetBase(const RecordsetBase &) = delete;
    RecordsetBase &operator=(const RecordsetBase &) = delete;
    virtual ~RecordsetBase();

    // Runs sql with params bound to its "?" markers. The read-write kinds
    // need the table to write into and its key column (name as the result
    // reports it, case-sensitive); the read-only kinds ignore both.
    virtual void Open(const std::string &sql, boost::shared_ptr<ParametersImpl> params, const std::string &tableName,
                      const std::string &primaryKeyName) = 0;
    virtual void Open(const std::string &sql, const std::string &tableName = std::string(),
                      const std::string &primaryKeyName = std::string());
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
    virtual Variant &Field(const char *name);
    virtual Variant &Field(const std::string &name) = 0;

    // The SQL text of the last opening.
    const std::string &GetSQL() const { return m_sql; }

protected:
    // Frees the row storage when the recordset closes.
    virtual void ReleaseRowBuffers();

    std::string m_sql;
};

} // namespace NVDB
