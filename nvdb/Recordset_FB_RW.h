// Internal to nvdb: Recordset_FB_RW, the buffered read-write recordset. Every
// fetched row stays in a cache, so the caller can move backwards, jump to a
// cached position and save and restore positions; writing works as in
// Recordset_FO_RW.
#pragma once

#include "nvdb/Recordset_FO_RW.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <memory>
#include <stack>
#include <string>

namespace NVDB {

class Recordset_FB_RW : public Recordset_FO_RW {
public:
    using Recordset_FO_RW::Recordset_FO_RW;
    ~Recordset_FB_RW() override;

    using RecordsetBase::Open;
    void Open(const std::string &sql, boost::shared_ptr<ParametersImpl> params, const std::string &tableName,
              const std::string &primaryKeyName) override;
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
    std::unique_ptr<Row> m_newRow; // the row being built by AddNew
    Row *m_deletedRow = nullptr;   // the row Delete removed from the table
};

} // namespace NVDB
