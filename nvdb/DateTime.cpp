// Day-number arithmetic of Date, the parts of Time, and the conversions of
// Timestamp.
#include "nvdb/DateTime.h"

#include "nvdb/LogicExceptionImpl.h"

#include <wx/datetime.h>

namespace NVDB {

namespace {

// Offset between the rata die count (1 = 1 January 0001) and our day number.
constexpr long long RataDieOffset = 693595;

// Takes 64 bits so that a DayNumberOf result is tested before it is narrowed to int.
bool InRange(long long dayNumber) { return dayNumber >= Date::MinDayNumber && dayNumber <= Date::MaxDayNumber; }

struct YearMonthDay {
    int year;
    int month;
    int day;
};

// Precondition: dayNumber lies in the valid range (all terms stay positive
// and within 32 bits there).
YearMonthDay SplitDayNumber(int dayNumber) {
    // Shifts the count so that 1 is 1 March of year 0, which puts the leap day at the end of a
    // year. Day number 1 gives z = 693902.
    const int z = dayNumber + 693901;
    const int h = 100 * z - 25;
    // a counts whole centuries of 36524.25 days, b the century years among them without a leap
    // day. Adding b back lets the year be found with plain 365.25-day years: 18, 14 and 1899 for
    // day number 1.
    const int a = h / 3652425;
    const int b = a - a / 4;
    int year = (100 * b + h) / 36525;
    // The day within the March-based year, from 1: 307 in the example, which gives month 13 and
    // day 1.
    const int c = b + z - 365 * year - year / 4;
    int month = (5 * c + 456) / 153;
    const int day = c - (153 * month - 457) / 5;
    // Months 13 and 14 are January and February of the next calendar year, so 13 of 1899 becomes 1
    // of 1900.
    if (month > 12) {
        year += 1;
        month -= 12;
    }
    return {year, month, day};
}

} // namespace

long long DayNumberOf(int year, int month, int day) {
    long long y = year;
    long long m = month;
    // The inverse of the shift in SplitDayNumber: 1 January 1900 is computed as month 13 of 1899.
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    const long long rataDie = day + (153 * m - 457) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 306;
    return rataDie - RataDieOffset;
}

void Date::SetDate(int dayNumber) {
    if (!InRange(dayNumber)) throw LogicExceptionImpl("Date::SetDate - Out of range");
    m_dayNumber = dayNumber;
}

void Date::SetDate(int year, int month, int day) {
    const long long dayNumber = DayNumberOf(year, month, day);
    if (!InRange(dayNumber)) throw LogicExceptionImpl("Date::SetDate - Out of range");
    m_dayNumber = static_cast<int>(dayNumber);
}

int Date::Year() const {
    // The empty date lies one below the range and would break SplitDayNumber's precondition.
    if (!InRange(m_dayNumber)) throw LogicExceptionImpl("Date::Year - Out of range");
    return SplitDayNumber(m_dayNumber).year;
}

int Date::Month() const {
    if (!InRange(m_dayNumber)) throw LogicExceptionImpl("Date::Month - Out of range");
    return SplitDayNumber(m_dayNumber).month;
}

int Date::Day() const {
    if (!InRange(m_dayNumber)) throw LogicExceptionImpl("Date::Day - Out of range");
    return SplitDayNumber(m_dayNumber).day;
}

void Time::SetTime(int value) {
    if (value < 0 || value > MaxValue) throw LogicExceptionImpl("Time::SetTime - Invalid time value");
    m_value = value;
}

void Time::SetTime(int hour, int minute, int second, int tenThousandths) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || tenThousandths < 0 ||
        tenThousandths > 9999)
        throw LogicExceptionImpl("Time::SetTime - Invalid hour, minute, second values");
    // The largest input, 23:59:59.9999, gives 863999999, which is MaxValue and fits in an int.
    m_value = ((hour * 3600 + minute * 60 + second) * 10000) + tenThousandths;
}

// An hour is 36000000 units, a minute 600000, a second 10000: 495302500 splits into 13:45:30 and
// 2500.
int Time::Hours() const { return m_value / 36000000; }
int Time::Minutes() const { return (m_value % 36000000) / 600000; }
int Time::Seconds() const { return (m_value % 36000000 % 600000) / 10000; }
int Time::SubSeconds() const { return m_value % 36000000 % 600000 % 10000; }

Timestamp::Timestamp(int year, int month, int day, int hour, int minute, int second, int tenThousandths) {
    SetDate(year, month, day);
    SetTime(hour, minute, second, tenThousandths);
}

Timestamp::Timestamp(const wxDateTime &dateTime) {
    const wxDateTime::Tm tm = dateTime.GetTm();
    // wxDateTime counts months from 0, SetDate from 1.
    SetDate(tm.year, static_cast<int>(tm.mon) + 1, tm.mday);
    SetTime(tm.hour, tm.min, tm.sec, 0);
}

Timestamp Timestamp::Rebuilt(const Timestamp &source) {
    Timestamp copy;
    copy.SetDate(source.GetDate());
    copy.SetTime(source.GetTime());
    return copy;
}

} // namespace NVDB
