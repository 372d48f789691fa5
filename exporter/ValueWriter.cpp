// Text forms of archive values in the interchange file.
#include "exporter/ValueWriter.h"

#include "exporter/Encoding.h"
#include "exporter/ExportError.h"
#include "exporter/InterchangeFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace travaso {

// Turns archive values into the text lines of the interchange file. ValueLine picks the form by
// the value's own type, and WriteValue sends that line to the file; the memo flag only decides
// whether control characters stay. ValueAsText serves callers that need a readable text instead:
// it refuses null and has its own forms for dates, texts and bytes. Both read dates as Jet day
// numbers through DateOf.
const std::string kMemoTerminator = "@#\xA3$%&/()=?<>FINE MEMO@#\xA3$%&/()=?<>";

namespace {

// The general form with `digits` significant digits: the shortest of the
// fixed and exponent forms as printf's %G chooses it (exponent when the
// decimal exponent is below -4 or reaches `digits`), trailing zeros removed.
// "-0.5" becomes "-.5"; a zero of either sign is "0".
template <typename T> std::string GeneralForm(T value, int digits) {
    if (value == 0) return "0";
    char buf[64];
    // to_chars ignores the locale, so the decimal sign is a point on any system.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string text(buf, res.ptr);
    for (auto &c : text)
        if (c == 'e') c = 'E';
    // Only negatives lose the zero: 0.5 stays "0.5".
    if (text.compare(0, 3, "-0.") == 0) text.erase(1, 1);
    return text;
}

struct CivilDate {
    long long year;
    unsigned month, day;
};

// Days since 1970-01-01 to a proleptic Gregorian date.
CivilDate CivilFromDays(long long z) {
    // Counts from 1 March of year 0, so that a leap day falls at the end of its year.
    z += 719468;
    // Eras are 400 years, 146097 days; the shift makes the division round down for negative days
    // too.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days to get the year of the era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For 1970-01-01 doy is 306, which gives mp 10, day 1 and month
    // 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year:
    // 1969 becomes 1970 in that example.
    return {y + (m <= 2), m, d};
}

// Jet's day number splits into the day (the integer part, toward zero) and
// the time of day (the absolute fraction).
constexpr long long kDaysFrom1899To1970 = 25569;

CivilDate DateOf(double dayNumber) {
    // Day 25569 gives 1970-01-01, and -1.25 gives 1899-12-29, its time being 06:00.
    return CivilFromDays(static_cast<long long>(std::trunc(dayNumber)) - kDaysFrom1899To1970);
}

long SecondsOfDay(double dayNumber) {
    const double fraction = std::fabs(dayNumber - std::trunc(dayNumber));
    long seconds = std::lround(fraction * 86400.0);
    // Rounding can reach a full day, as 0.999999 does; the cap keeps the time within its date.
    return seconds >= 86400 ? 86399 : seconds;
}

} // namespace

std::string FormatSingle(float value) { return GeneralForm(value, 7); }

// Fifteen digits hide the binary remainder: 0.1 + 0.2 gives "0.3".
std::string FormatDouble(double value) { return GeneralForm(value, 15); }

// 12500 gives "1.25", 30000 "3", 5000 "0.5" and -5000 "-.5", the same shape GeneralForm gives.
std::string FormatCurrency(int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // Magnitude as unsigned so that the most negative value is exact.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(tenThousandths) : static_cast<uint64_t>(tenThousandths);
    const uint64_t whole = magnitude / 10000;
    uint64_t fraction = magnitude % 10000;
    std::string text = negative ? "-" : "";
    if (whole != 0) text += std::to_string(whole);
    if (fraction != 0) {
        char digits[5];
        // The padding keeps the zeros after the point: 50 becomes "0050", then ".005".
        std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(fraction));
        std::string decimals(digits);
        while (decimals.back() == '0') decimals.pop_back();
        text += "." + decimals;
    }
    // Must come before text[0] is read, as the text is empty for zero.
    if (whole == 0 && fraction == 0) return "0";
    if (text[0] == '.') text.insert(0, "0");
    return text;
}

std::string FormatDate(double dayNumber) {
    const CivilDate d = DateOf(dayNumber);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", d.year, d.month, d.day);
    return buf;
}

// The leading space stands where the minus would be: 5 gives " 5 " and -5 gives "-5 ".
std::string PrintForm(int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

// Line breaks go too, so the text stays on one line. The unsigned cast keeps accented letters,
// whose bytes are negative where char is signed.
std::string StripControlChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 32 || c == '\t') out.push_back(c);
    return out;
}

std::string ValueLine(const archive::Value &value, bool memo) {
    using jet::JetType;
    // Null still takes up a line, an empty one, so the values after it keep their positions.
    if (value.isNull) return {};
    switch (value.type) {
    case JetType::Integer:
    case JetType::Long:
        return std::to_string(value.integer);
    case JetType::Single:
        return FormatSingle(value.single);
    case JetType::Double:
        return FormatDouble(value.real);
    case JetType::Currency:
        return FormatCurrency(value.integer);
    case JetType::DateTime:
        return FormatDate(value.real);
    case JetType::Text:
    case JetType::Memo:
        // A memo keeps its line breaks and can span several lines, hence the terminator.
        return memo ? ToWindows1252(value.text) : StripControlChars(ToWindows1252(value.text));
    case JetType::Boolean:
        return value.integer != 0 ? "T" : "F";
    case JetType::Byte:
        return PrintForm(value.integer);
    }
    return {};
}

void WriteValue(InterchangeFile &file, const archive::Value &value, bool memo) {
    // The memo terminator is not written here; it is left to the caller.
    file.WriteLine(ValueLine(value, memo));
}

std::string ValueAsText(const archive::Value &value, const std::string &what) {
    using jet::JetType;
    if (value.isNull) throw ExportError(kErrInvalidUseOfNull, "Uso non valido di Null (" + what + ")");
    switch (value.type) {
    case JetType::DateTime: {
        const CivilDate d = DateOf(value.real);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%02u/%02u/%04lld", d.day, d.month, d.year);
        std::string text = buf;
        const long s = SecondsOfDay(value.real);
        // Midnight shows the date alone, while 25569.75 gives "01/01/1970 18:00:00".
        if (s != 0) {
            std::snprintf(buf, sizeof buf, " %02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
            text += buf;
        }
        return text;
    }
    case JetType::Text:
    case JetType::Memo:
        // Neither converted to Windows-1252 nor stripped, unlike in ValueLine.
        return value.text;
    case JetType::Byte:
        // Plain digits, without the spaces PrintForm adds.
        return std::to_string(value.integer);
    default:
        return ValueLine(value, false);
    }
}

} // namespace travaso
