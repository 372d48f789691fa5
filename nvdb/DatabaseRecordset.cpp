// DatabaseFirebird as the factory of recordsets.
#include "nvdb/Database.h"

#include <stdexcept>

namespace NVDB {

boost::shared_ptr<RecordsetBase> DatabaseFirebird::CreateRecordset(RecordsetType type) {
    if (type < FO_RO || type > FB_RW)
        throw std::invalid_argument("Unhandled recordset type");
    // The recordset kinds join the library in nvdb/Recordset*.cpp and are
    // made here; until then no kind can be opened.
    throw std::logic_error("Undefined method for this object");
}

}  // namespace NVDB
