// The engine's timestamp value.
#include "nvdb/fb/Timestamp.h"

#include "nvdb/fb/Exceptions.h"

namespace NVDB {
namespace fb {

namespace {

// Validates and compares timestamps made of seven integer parts. The constructor stores the parts
// first and then checks them, throwing when one is out of range, so no caller receives an object
// it rejected. Month lengths follow the Gregorian rule: February has 29 days in 2000 and 2024, but
// 28 in 1900.
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

} // namespace

Timestamp::Timestamp(int year, int month, int day, int hours, int minutes, int seconds, int tenThousandths)
    : year_(year), month_(month), day_(day), hours_(hours), minutes_(minutes), seconds_(seconds),
      tenThousandths_(tenThousandths) {
    // The order of the tests matters: the month is known to be 1 to 12 before DaysInMonth uses it
    // as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw LogicException("Timestamp", "Invalid date");
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || tenThousandths < 0 ||
        tenThousandths > 9999)
        throw LogicException("Timestamp", "Invalid time");
}

bool Timestamp::operator==(const Timestamp &other) const {
    return year_ == other.year_ && month_ == other.month_ && day_ == other.day_ && hours_ == other.hours_ &&
           minutes_ == other.minutes_ && seconds_ == other.seconds_ && tenThousandths_ == other.tenThousandths_;
}

} // namespace fb
} // namespace NVDB
