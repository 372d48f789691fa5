// DatabaseFirebird as the factory of recordsets: each kind owns a new cursor
// object bound to this database.
#include "nvdb/Database.h"
#include "nvdb/DbInterfaceFirebird.h"
#include "nvdb/Recordset.h"

#include <stdexcept>

namespace NVDB {

boost::shared_ptr<RecordsetBase> DatabaseFirebird::CreateRecordset(RecordsetType type) {
    std::unique_ptr<DbInterfaceBase> cursor(new DbInterfaceFirebird(this));
    switch (type) {
    case FO_RO:
        return boost::shared_ptr<RecordsetBase>(new Recordset_FO_RO(std::move(cursor), type));
    case RFO_RO:
        return boost::shared_ptr<RecordsetBase>(new Recordset_RFO_RO(std::move(cursor), type));
    case FO_RW:
        return boost::shared_ptr<RecordsetBase>(new Recordset_FO_RW(std::move(cursor), type));
    case FB_RW:
        return boost::shared_ptr<RecordsetBase>(new Recordset_FB_RW(std::move(cursor), type));
    }
    throw std::invalid_argument("Unhandled recordset type");
}

}  // namespace NVDB
