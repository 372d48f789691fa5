// The engine's timestamp value: a date and a time of day without time zone.
//
// Seven parts: year (1-9999), month (1-12), day (1 to the month's length),
// hours (0-23), minutes and seconds (0-59) and ten-thousandths of a second
// (0-9999), the unit the engine itself uses. Construction validates every
// part and throws LogicException for a part out of range.
//
// A public header of the client layer: programs include it (nvdb/README.md).
#pragma once

namespace NVDB {
namespace fb {

class Timestamp {
public:
    // Midnight of 1 January 0001.
    Timestamp() = default;
    Timestamp(int year, int month, int day, int hours = 0, int minutes = 0, int seconds = 0, int tenThousandths = 0);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    int Hours() const { return hours_; }
    int Minutes() const { return minutes_; }
    int Seconds() const { return seconds_; }
    int SubSeconds() const { return tenThousandths_; }

    bool operator==(const Timestamp &other) const;
    bool operator!=(const Timestamp &other) const { return !(*this == other); }

private:
    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
    int hours_ = 0;
    int minutes_ = 0;
    int seconds_ = 0;
    int tenThousandths_ = 0;
};

} // namespace fb
} // namespace NVDB
