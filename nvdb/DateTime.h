// Date, Time and Timestamp: the date and time values of NVDB.
// Date is a day number (1 = 1 January 1900, proleptic Gregorian calendar),
// valid from -693594 (1 January 0001) to 2958464 (31 December 9999); the
// default "empty" date is one below that range and cannot be read back as
// year, month and day. Time counts ten-thousandths of a second since
// midnight. Timestamp is both, without a time zone. Range errors are thrown
// as LogicExceptionImpl.
#pragma once

class wxDateTime;

namespace NVDB {

class Date {
public:
    static constexpr int MinDayNumber = -693594; // 1 January 0001
    static constexpr int MaxDayNumber = 2958464; // 31 December 9999
    static constexpr int EmptyDayNumber = MinDayNumber - 1;

    Date() = default;
    Date(int year, int month, int day) { SetDate(year, month, day); }
    Date(const Date &) = default;
    Date &operator=(const Date &) = default;
    virtual ~Date() = default;

    // Stores a day number; throws "Date::SetDate - Out of range" outside the
    // valid range.
    void SetDate(int dayNumber);
    // Stores the day number of year/month/day. Month and day are not checked
    // one by one (31 April is 1 May); a result outside the valid range throws
    // "Date::SetDate - Out of range".
    void SetDate(int year, int month, int day);

    // The parts of the stored date; the empty date throws
    // "Date::Year - Out of range" (Month, Day alike).
    int Year() const;
    int Month() const;
    int Day() const;

    // The day number itself.
    int GetDate() const { return m_dayNumber; }

private:
    int m_dayNumber = EmptyDayNumber;
};

class Time {
public:
    static constexpr int MaxValue = 863999999; // 23:59:59.9999

    Time() = default;
    Time(const Time &) = default;
    Time &operator=(const Time &) = default;
    virtual ~Time() = default;

    // Stores ten-thousandths of a second since midnight; outside
    // 0..863999999 throws "Time::SetTime - Invalid time value".
    void SetTime(int value);
    // Hour 0-23, minute 0-59, second 0-59, ten-thousandths 0-9999, else
    // throws "Time::SetTime - Invalid hour, minute, second values".
    void SetTime(int hour, int minute, int second, int tenThousandths);

    int Hours() const;
    int Minutes() const;
    int Seconds() const;
    int SubSeconds() const; // ten-thousandths

    int GetTime() const { return m_value; }

private:
    int m_value = 0;
};

class Timestamp : public Date, public Time {
public:
    Timestamp() = default;
    Timestamp(int year, int month, int day, int hour, int minute, int second, int tenThousandths);
    Timestamp(const Timestamp &) = default;
    Timestamp &operator=(const Timestamp &) = default;
    // The broken-down local time of a valid wxDateTime; milliseconds dropped.
    explicit Timestamp(const wxDateTime &dateTime);
    ~Timestamp() override = default;

    // A copy rebuilt through SetDate(dayNumber) and SetTime(value), so a
    // source whose date is empty throws "Date::SetDate - Out of range".
    static Timestamp Rebuilt(const Timestamp &source);
};

// Day number of a year, month and day (no range check; 64-bit so that any
// int arguments compute without overflow).
long long DayNumberOf(int year, int month, int day);

} // namespace NVDB
