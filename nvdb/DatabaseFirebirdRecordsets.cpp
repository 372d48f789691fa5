// DatabaseFirebird as the factory of recordsets: each kind owns a new cursor
// object bound to this database.
#include "nvdb/DatabaseFirebird.h"

#include "nvdb/DbInterfaceFirebird.h"
#include "nvdb/Recordset_FB_RW.h"
#include "nvdb/Recordset_FO_RO.h"
#include "nvdb/Recordset_FO_RW.h"

#include <memory>
#include <stdexcept>

namespace NVDB {

// Builds the recordset object that matches the requested kind. The cursor is created first and
// held by a unique_ptr, so a kind that matches no case throws without leaking it. Otherwise
// ownership moves into the recordset. Nothing is opened here.
boost::shared_ptr<RecordsetBase> DatabaseFirebird::CreateRecordset(RecordsetType type) {
    std::unique_ptr<DbInterfaceBase> cursor(new DbInterfaceFirebird(this));
    switch (type) {
    case FO_RO:
        return boost::shared_ptr<RecordsetBase>(new Recordset_FO_RO(std::move(cursor), type));
    case RFO_RO:
        return boost::shared_ptr<RecordsetBase>(new Recordset_RFO_RO(std::move(cursor), type));
    case FO_RW:
    case FO_AP:
        // Both kinds share one class; the type passed along is what tells them apart.
        return boost::shared_ptr<RecordsetBase>(new Recordset_FO_RW(std::move(cursor), type));
    case FB_RW:
        return boost::shared_ptr<RecordsetBase>(new Recordset_FB_RW(std::move(cursor), type));
    }
    throw std::invalid_argument("Unhandled recordset type");
}

} // namespace NVDB
