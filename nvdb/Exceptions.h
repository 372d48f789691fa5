// Exceptions and diagnostics of the NVDB library.
//
// - `CDataErrorException` (global namespace): an engine error caught at one of
//   the library's guarded operations, with its category `DataErrorType`
//   (the application tells a failed connection from other errors by it).
//   Text: the engine's message, "\n\nORIGIN: " and where it arose, and for a
//   misuse of the client layer optionally "\n\nADDITIONAL INFO: " and more.
// - The library makes them from its client layer's exceptions
//   (nvdb/EngineErrors.h, internal to the library).
// - `ThrowRuntimeError`: the std::runtime_error of the buffered recordset's
//   navigation, with the call stack appended when the library-wide switch
//   (off by default) is on; `MyStackWalker` collects that stack.
#pragma once

#include "nvdb/StackWalker.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace NVDB {

enum DataErrorType {
    DET_OTHER = 0,
    DET_UNIQUE_KEY = 1,
    DET_FOREIGN_KEY = 2,
    DET_CHECK_CONSTRAINT = 3,
    DET_USER_EXCEPTION = 4,
    DET_CONNECTION = 5,
    DET_IO = 6,
    DET_LOGIN = 7
};

// The category of an engine error code (DET_OTHER for a code not listed).
DataErrorType ErrorTypeFromEngineCode(int engineCode);

namespace fb {
class SQLException;
class LogicException;
} // namespace fb

} // namespace NVDB

class CDataErrorException : public std::runtime_error {
public:
    // An engine error: categorised by its engine code.
    explicit CDataErrorException(const NVDB::fb::SQLException &error);
    // A misuse of the client layer: always DET_OTHER; additionalInfo, when
    // not empty, follows the origin.
    CDataErrorException(const NVDB::fb::LogicException &error, const std::string &additionalInfo);
    CDataErrorException(const CDataErrorException &other) = default;
    CDataErrorException &operator=(const CDataErrorException &other) = default;
    ~CDataErrorException() override;

    NVDB::DataErrorType GetErrorType() const { return static_cast<NVDB::DataErrorType>(m_errorType); }

private:
    std::int32_t m_errorType;
};

namespace NVDB {

// The call-stack switch of ThrowRuntimeError; off unless turned on.
void SetCallStackInErrors(bool on);
bool CallStackInErrors();

// Throws std::runtime_error with message, followed by "\n\n" and the calling
// thread's call stack when the switch is on.
[[noreturn]] void ThrowRuntimeError(const std::string &message);

// Keeps every line the walk reports.
class MyStackWalker : public StackWalker {
public:
    using StackWalker::StackWalker;
    ~MyStackWalker() override;

    const std::string &GetText() const { return m_text; }

protected:
    void OnOutput(const char *text) override;

private:
    std::string m_text;
};

} // namespace NVDB
