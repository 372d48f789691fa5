// Exceptions of the Firebird client layer.
//
// Every failure of the layer reaches the caller as one of two classes, both
// derived from `Exception` (and so from std::exception):
// - `SQLException`: the engine refused a call; carries the engine's first
//   status code (`EngineCode`), the legacy SQL code and the engine's own text;
// - `LogicException`: the layer was misused (a column that does not exist, a
//   read before a fetch, a value of the wrong type).
// Both carry the origin: the class and operation of the layer that failed.
// `what()` is the message alone; callers that want the origin append it.
//
// A public header of the client layer: programs include it (nvdb/README.md).
#pragma once

#include <exception>
#include <string>

namespace NVDB {
namespace fb {

class Exception : public std::exception {
public:
    Exception(std::string origin, std::string message);

    const char *what() const noexcept override { return message_.c_str(); }
    const std::string &Origin() const noexcept { return origin_; }
    const std::string &ErrorMessage() const noexcept { return message_; }

private:
    std::string origin_;
    std::string message_;
};

class SQLException : public Exception {
public:
    SQLException(std::string origin, std::string message, int engineCode, int sqlCode);

    // The first code of the engine's status vector (an isc_* error code).
    int EngineCode() const noexcept { return engineCode_; }
    // The legacy SQLCODE the engine derives from the status vector.
    int SqlCode() const noexcept { return sqlCode_; }

private:
    int engineCode_;
    int sqlCode_;
};

class LogicException : public Exception {
public:
    using Exception::Exception;
};

} // namespace fb
} // namespace NVDB
