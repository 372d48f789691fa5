// LogicExceptionImpl: the exception of the date and time value types of NVDB.
// A range error (a date outside 1 Jan 0001 .. 31 Dec 9999, a time of day out
// of range) is thrown as this class; it adds nothing to std::out_of_range, and
// what() returns the message it was built with.
#pragma once

#include <stdexcept>
#include <string>

namespace NVDB {

class LogicExceptionImpl : public std::out_of_range {
public:
    explicit LogicExceptionImpl(const std::string &message) : std::out_of_range(message) {}
    explicit LogicExceptionImpl(const char *message) : std::out_of_range(message) {}
};

} // namespace NVDB
