// Exceptions of the Firebird client layer.
#include "nvdb/fb/Exceptions.h"

#include <utility>

namespace NVDB {
namespace fb {

Exception::Exception(std::string origin, std::string message)
    : origin_(std::move(origin)), message_(std::move(message)) {}

SQLException::SQLException(std::string origin, std::string message, int engineCode, int sqlCode)
    : Exception(std::move(origin), std::move(message)), engineCode_(engineCode), sqlCode_(sqlCode) {}

} // namespace fb
} // namespace NVDB
