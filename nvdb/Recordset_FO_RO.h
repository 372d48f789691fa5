// Internal to nvdb: the read-only recordset kinds. Recordset_FO_RO walks its
// SELECT forward only and Field reads the cursor's engine row; Recordset_RFO_RO
// is the same in its own snapshot transaction, and MoveFirst runs the query
// again. Both own the cursor object they were made with; the read-write kinds
// build on Recordset_FO_RO.
#pragma once

#include "nvdb/DbInterface.h"
#include "nvdb/Recordset.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

namespace NVDB {

class Recordset_FO_RO : public RecordsetBase {
public:
    Recordset_FO_RO(std::unique_ptr<DbInterfaceBase> cursor, RecordsetType type);
    ~Recordset_FO_RO() override;

    using RecordsetBase::Open;
    void Open(const std::string &sql, boost::shared_ptr<ParametersImpl> params, const std::string &tableName,
              const std::string &primaryKeyName) override;
    void Close() override;
    bool IsEOF() override;
    bool IsBOF() override;
    void MoveNext() override;
    using RecordsetBase::Field;
    Variant &Field(const std::string &name) override;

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

} // namespace NVDB
