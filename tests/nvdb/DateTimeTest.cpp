// Date, Time and Timestamp: the day-number formula over its whole range, the
// parts of a time, and the range errors with their messages.
#include "nvdb/DateTime.h"
#include "nvdb/LogicExceptionImpl.h"

#include <gtest/gtest.h>

#include <string>

using namespace NVDB;

namespace {

// Checks the conversion between calendar dates and day numbers, the parts of a time of day, and
// the errors for values out of range. RangeErrorOf runs a call and returns the text of its
// LogicExceptionImpl, or a fixed marker when nothing is thrown, so a missing error shows up as a
// failed comparison; other exception types pass through. IsLeap and DaysInMonth form a small
// calendar of their own, against which the round trip compares the Date class.
template <typename Call> std::string RangeErrorOf(Call call) {
    try {
        call();
    } catch (const LogicExceptionImpl &e) {
        return e.what();
    }
    return "(no LogicExceptionImpl)";
}

// 1900 divides by 100 but not by 400 and is no leap year; 2000 divides by 400 and is one.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Expects month from 1 to 12, as it indexes the table without a check.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

} // namespace

TEST(DateDayNumber, DocumentedExamples) {
    struct Case {
        int year, month, day, dayNumber;
    };
    // Day 1 is 1 January 1900, and earlier dates run through 0 into the negatives. 1 March 1900 is
    // 31 + 28 + 1 = 60. 1 January 2000 is 36525, and 60 days later, with the 29 days of that
    // February, comes 36585.
    const Case cases[] = {
        {1900, 1, 1, 1},         {1899, 12, 31, 0}, {1, 1, 1, -693594},
        {9999, 12, 31, 2958464}, {1900, 3, 1, 60}, // 1900 is not a leap year
        {2000, 3, 1, 36585},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dayNumber);
        Date d;
        d.SetDate(c.year, c.month, c.day);
        EXPECT_EQ(c.dayNumber, d.GetDate());
        EXPECT_EQ(c.year, d.Year());
        EXPECT_EQ(c.month, d.Month());
        EXPECT_EQ(c.day, d.Day());
    }
}

// Walks the calendar one day at a time from 1 January 0001 to 31 December
// 9999 with plain Gregorian month lengths, and checks every day number both
// ways.
TEST(DateDayNumber, RoundTripOverTheWholeRange) {
    int year = 1, month = 1, day = 1;
    for (int n = Date::MinDayNumber; n <= Date::MaxDayNumber; ++n) {
        Date d;
        d.SetDate(n);
        // FAIL leaves the test at the first wrong day; the loop covers about 3.65 million days,
        // and one shifted formula could otherwise report nearly all of them.
        if (d.Year() != year || d.Month() != month || d.Day() != day)
            FAIL() << "day number " << n << " reads " << d.Year() << "-" << d.Month() << "-" << d.Day() << ", expected "
                   << year << "-" << month << "-" << day;
        Date back;
        back.SetDate(year, month, day);
        if (back.GetDate() != n)
            FAIL() << year << "-" << month << "-" << day << " gives " << back.GetDate() << ", expected " << n;
        // Moves the expected date on: 31 December steps to day 1, month 1 and the next year.
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    // The last step goes from 31 December 9999 to 1 January 10000, so the range ends exactly
    // there.
    EXPECT_EQ(10000, year);
}

TEST(DateDayNumber, MonthAndDayAreNotCheckedOneByOne) {
    Date d;
    // A day beyond the end of its month runs on into the next: 2010 has no 29 February, so the
    // date becomes 1 March, and 31 April becomes 1 May.
    d.SetDate(2010, 2, 29);
    EXPECT_EQ(2010, d.Year());
    EXPECT_EQ(3, d.Month());
    EXPECT_EQ(1, d.Day());
    d.SetDate(2021, 4, 31);
    EXPECT_EQ(5, d.Month());
    EXPECT_EQ(1, d.Day());
}

TEST(DateRange, ErrorsAndTheEmptyDate) {
    const std::string setError = "Date::SetDate - Out of range";
    // The first day after the range, followed by the last day before it.
    EXPECT_EQ(setError, RangeErrorOf([] { Date().SetDate(10000, 1, 1); }));
    EXPECT_EQ(setError, RangeErrorOf([] { Date().SetDate(0, 12, 31); }));
    EXPECT_EQ(setError, RangeErrorOf([] { Date().SetDate(Date::MinDayNumber - 1); }));
    EXPECT_EQ(setError, RangeErrorOf([] { Date().SetDate(Date::MaxDayNumber + 1); }));
    EXPECT_EQ(setError, RangeErrorOf([] { Date().SetDate(2147483647, 12, 31); })); // no overflow

    // A default Date holds EmptyDayNumber. GetDate returns it, but the calendar parts throw, each
    // naming its own getter.
    Date empty;
    EXPECT_EQ(Date::EmptyDayNumber, empty.GetDate());
    EXPECT_EQ("Date::Year - Out of range", RangeErrorOf([&] { empty.Year(); }));
    EXPECT_EQ("Date::Month - Out of range", RangeErrorOf([&] { empty.Month(); }));
    EXPECT_EQ("Date::Day - Out of range", RangeErrorOf([&] { empty.Day(); }));

    Date kept;
    kept.SetDate(100);
    // The same error can be caught as std::out_of_range too, and the refused call leaves the old
    // day number 100 in place.
    EXPECT_THROW(kept.SetDate(10000, 1, 1), std::out_of_range);
    EXPECT_EQ(100, kept.GetDate());
}

TEST(TimeOfDay, PartsAndLimits) {
    Time t;
    EXPECT_EQ(0, t.GetTime());
    t.SetTime(23, 59, 59, 9999);
    // The last ten-thousandth of the day is the largest value allowed.
    EXPECT_EQ(Time::MaxValue, t.GetTime());
    EXPECT_EQ(23, t.Hours());
    EXPECT_EQ(59, t.Minutes());
    EXPECT_EQ(59, t.Seconds());
    EXPECT_EQ(9999, t.SubSeconds());
    // The unit is a ten-thousandth of a second: 10000 to the second, 600000 to the minute and
    // 36000000 to the hour.
    t.SetTime(8 * 36000000 + 7 * 600000 + 6 * 10000 + 500);
    EXPECT_EQ(8, t.Hours());
    EXPECT_EQ(7, t.Minutes());
    EXPECT_EQ(6, t.Seconds());
    EXPECT_EQ(500, t.SubSeconds());

    // The single value and the four parts are checked by different overloads, each with its own
    // message.
    const std::string valueError = "Time::SetTime - Invalid time value";
    EXPECT_EQ(valueError, RangeErrorOf([&] { t.SetTime(-1); }));
    EXPECT_EQ(valueError, RangeErrorOf([&] { t.SetTime(Time::MaxValue + 1); }));
    const std::string partsError = "Time::SetTime - Invalid hour, minute, second values";
    EXPECT_EQ(partsError, RangeErrorOf([&] { t.SetTime(24, 0, 0, 0); }));
    EXPECT_EQ(partsError, RangeErrorOf([&] { t.SetTime(0, 60, 0, 0); }));
    EXPECT_EQ(partsError, RangeErrorOf([&] { t.SetTime(0, 0, 60, 0); }));
    EXPECT_EQ(partsError, RangeErrorOf([&] { t.SetTime(0, 0, 0, 10000); }));
    EXPECT_EQ(partsError, RangeErrorOf([&] { t.SetTime(0, -1, 0, 0); }));
    EXPECT_EQ(8, t.Hours()); // a failed set keeps the value
}

TEST(TimestampValue, ConstructionChecksBothParts) {
    const Timestamp ts(2024, 5, 1, 13, 45, 30, 1234);
    EXPECT_EQ(2024, ts.Year());
    EXPECT_EQ(5, ts.Month());
    EXPECT_EQ(1, ts.Day());
    EXPECT_EQ(13, ts.Hours());
    EXPECT_EQ(45, ts.Minutes());
    EXPECT_EQ(30, ts.Seconds());
    EXPECT_EQ(1234, ts.SubSeconds());
    EXPECT_EQ("Time::SetTime - Invalid hour, minute, second values",
              RangeErrorOf([] { Timestamp(2024, 5, 1, 24, 0, 0, 0); }));
    // Rebuilding a default Timestamp fails on its date, because it does not hold a valid one.
    EXPECT_EQ("Date::SetDate - Out of range", RangeErrorOf([] { Timestamp::Rebuilt(Timestamp()); }));
}
