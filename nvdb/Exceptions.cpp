// Exceptions and diagnostics of the NVDB library.
#include "nvdb/Exceptions.h"

#include "nvdb/fb/Exceptions.h"

#include <atomic>
#include <unistd.h>

namespace NVDB {

namespace {

// Translates client-layer exceptions into the library's own, giving each a category and a readable
// text. An SQL error is looked up by its engine code in a fixed table, while a logic error skips
// the lookup. Separately, a process-wide switch decides whether ThrowRuntimeError walks the stack
// before it throws.
struct EngineCategory {
    int engineCode;
    DataErrorType type;
};

// Firebird's published status codes and what they mean to the application.
const EngineCategory kEngineCategories[] = {
    {335544665, DET_UNIQUE_KEY},       // isc_unique_key_violation
    {335544466, DET_FOREIGN_KEY},      // isc_foreign_key
    {335544558, DET_CHECK_CONSTRAINT}, // isc_check_constraint
    {335544517, DET_USER_EXCEPTION},   // isc_except
    {335544375, DET_CONNECTION},       // isc_unavailable
    {335544721, DET_CONNECTION},       // isc_network_error
    {335544344, DET_IO},               // isc_io_error
    {335544472, DET_LOGIN},            // isc_login
};

// Atomic, so one thread may flip the switch while others are raising errors.
std::atomic<bool> callStackInErrors{false};

std::string Compose(const fb::Exception &error) { return std::string(error.what()) + "\n\nORIGIN: " + error.Origin(); }

} // namespace

DataErrorType ErrorTypeFromEngineCode(int engineCode) {
    // A linear scan, and the first match wins: 335544721 gives DET_CONNECTION, as 335544375 does.
    for (const EngineCategory &entry : kEngineCategories)
        if (entry.engineCode == engineCode) return entry.type;
    return DET_OTHER;
}

void SetCallStackInErrors(bool on) { callStackInErrors = on; }

bool CallStackInErrors() { return callStackInErrors; }

// The walker is local, so each error carries only its own stack. With the switch off no walk is
// made.
void ThrowRuntimeError(const std::string &message) {
    if (!CallStackInErrors()) throw std::runtime_error(message);
    MyStackWalker walker(StackWalker::OptionsAll, nullptr, static_cast<int>(getpid()), nullptr);
    walker.ShowCallstack();
    throw std::runtime_error(message + "\n\n" + walker.GetText());
}

MyStackWalker::~MyStackWalker() = default;

// Appends the text as it comes, adding no line break.
void MyStackWalker::OnOutput(const char *text) { m_text += text; }

} // namespace NVDB

CDataErrorException::CDataErrorException(const NVDB::fb::SQLException &error)
    : std::runtime_error(NVDB::Compose(error)), m_errorType(NVDB::ErrorTypeFromEngineCode(error.EngineCode())) {}

// The label is added only when there is something to put after it, so an empty additionalInfo
// leaves the same text form as an SQL error.
CDataErrorException::CDataErrorException(const NVDB::fb::LogicException &error, const std::string &additionalInfo)
    : std::runtime_error(additionalInfo.empty() ? NVDB::Compose(error)
                                                : NVDB::Compose(error) + "\n\nADDITIONAL INFO: " + additionalInfo),
      m_errorType(NVDB::DET_OTHER) {}

CDataErrorException::~CDataErrorException() = default;
