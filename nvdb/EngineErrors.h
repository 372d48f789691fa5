// Internal to nvdb: how the client layer's exceptions become the library's.
//
// The translation rule: `GuardEngineCall` runs a piece of engine work and
// turns the client layer's SQLException and LogicException into
// `CDataErrorException`; everything else passes on unchanged.
// `ThrowDataError` does the same for one exception already caught.
#pragma once

#include "nvdb/Exceptions.h"
#include "nvdb/fb/Exceptions.h"

#include <string>

namespace NVDB {

// Throws the CDataErrorException made from a client-layer exception (the
// SQL form for SQLException, the logic form with additionalInfo otherwise).
[[noreturn]] void ThrowDataError(const fb::Exception &error, const std::string &additionalInfo = std::string());

// Runs work() under the translation rule and returns its result.
template <typename Work> auto GuardEngineCall(Work &&work) -> decltype(work()) {
    try {
        return work();
    } catch (const fb::SQLException &error) {
        throw CDataErrorException(error);
    } catch (const fb::LogicException &error) {
        throw CDataErrorException(error, std::string());
    }
}

} // namespace NVDB
