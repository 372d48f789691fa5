// The read-only recordsets: forward-only (Field reads the engine row at each
// call) and repeatable forward-only (own snapshot, MoveFirst runs the query
// again).
#include "nvdb/Recordset_FO_RO.h"

#include <stdexcept>

namespace NVDB {

Recordset_FO_RO::Recordset_FO_RO(std::unique_ptr<DbInterfaceBase> cursor, RecordsetType type)
    : m_cursor(std::move(cursor)), m_type(type) {}

Recordset_FO_RO::~Recordset_FO_RO() = default;

void Recordset_FO_RO::RequireOpened() const {
    if (!m_opened) throw std::runtime_error("This recordset is not opened");
}

void Recordset_FO_RO::Open(const std::string &sql, boost::shared_ptr<ParametersImpl> params,
                           const std::string &tableName, const std::string &primaryKeyName) {
    // An open recordset keeps the text it was opened with (the cursor
    // object refuses the second opening).
    if (!m_cursor->IsOpened()) m_sql = sql;
    m_cursor->Open(m_type, sql, params, tableName, primaryKeyName);
    m_opened = true;
}

void Recordset_FO_RO::Close() {
    RequireOpened();
    m_cursor->Close();
    m_opened = false;
}

bool Recordset_FO_RO::IsEOF() {
    RequireOpened();
    return m_cursor->IsEOF();
}

bool Recordset_FO_RO::IsBOF() {
    RequireOpened();
    return m_cursor->IsBOF();
}

void Recordset_FO_RO::MoveNext() {
    RequireOpened();
    m_cursor->MoveNext();
}

Variant &Recordset_FO_RO::Field(const std::string &name) {
    RequireOpened();
    return m_cursor->Field(name);
}

void Recordset_RFO_RO::MoveFirst() {
    const std::string sql = m_sql;
    Close();
    Open(sql, std::string(), std::string());
}

} // namespace NVDB
