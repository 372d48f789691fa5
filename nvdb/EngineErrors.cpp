// The client layer's exceptions as the library's.
#include "nvdb/EngineErrors.h"

namespace NVDB {

void ThrowDataError(const fb::Exception &error, const std::string &additionalInfo) {
    if (const auto *sql = dynamic_cast<const fb::SQLException *>(&error)) throw CDataErrorException(*sql);
    throw CDataErrorException(fb::LogicException(error.Origin(), error.ErrorMessage()), additionalInfo);
}

} // namespace NVDB
