// The exporter's own failures (a file that cannot be written, a value that
// cannot be turned into text): a number and a description, like the archive's
// errors, so the error path shows both the same way.
#pragma once

#include <stdexcept>
#include <string>

namespace travaso {

class ExportError : public std::runtime_error {
public:
    ExportError(long number, const std::string &description)
        : std::runtime_error(description), number_(number) {}
    long Number() const { return number_; }

private:
    long number_;
};

// Error numbers of the exporter's own failures.
enum ErrorNumber : long {
    kErrTypeMismatch = 13,
    kErrInvalidUseOfNull = 94,
    kErrDiskFull = 61,
    kErrDeviceIo = 57,
    kErrFileAccess = 75,
    kErrPathNotFound = 76,
};

// An ExportError for a failed file operation: the number from errno, the
// description naming the operation, the file and the system's reason.
ExportError FileError(int errnoValue, const std::string &what, const std::string &path);

} // namespace travaso
