// SQL literals of every Variant kind, and the zero-padded integers of date
// and time literals.
#include "nvdb/SqlLiteral.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace NVDB;

TEST(SqlLiteral, EveryKind) {
    struct Case {
        const char *what;
        std::function<void(Variant &)> fill;
        std::string literal;
    };
    // The numbers show the rules. Doubles get up to 16 significant digits, so 0.07 shows its
    // binary rounding. The exponent form starts at 1e16 and below 0.0001. A float is widened to
    // double first, hence the long tail of 0.1f. The fraction of a second has four digits, so 500
    // ten-thousandths become .0500. A blob has no literal and yields a question mark, the place of
    // a parameter.
    const Case cases[] = {
        {"null", [](Variant &v) { v.SetNull(); }, "NULL"},
        {"empty text", [](Variant &v) { v.SetString(""); }, "''"},
        {"O'Brien", [](Variant &v) { v.SetString("O'Brien"); }, "'O''Brien'"},
        {"two apostrophes", [](Variant &v) { v.SetString("''"); }, "''''''"},
        {"apostrophes at both ends", [](Variant &v) { v.SetString("'a'"); }, "'''a'''"},
        {"nothing else escaped", [](Variant &v) { v.SetString("a\\b%c\r\nd_\xC3\xA8\xE2\x82\xAC  "); },
         "'a\\b%c\r\nd_\xC3\xA8\xE2\x82\xAC  '"},
        {"long 3", [](Variant &v) { v.SetLong(3); }, "3"},
        {"short -7", [](Variant &v) { v.SetShort(-7); }, "-7"},
        {"large integer", [](Variant &v) { v.SetLargeInt(12345678901234LL); }, "12345678901234"},
        {"smallest large integer", [](Variant &v) { v.SetLargeInt(INT64_MIN); }, "-9223372036854775808"},
        {"double 22", [](Variant &v) { v.SetDouble(22.0); }, "22"},
        {"double 1234.56", [](Variant &v) { v.SetDouble(1234.56); }, "1234.56"},
        {"double 0.07", [](Variant &v) { v.SetDouble(0.07); }, "0.07000000000000001"},
        {"double -0.5", [](Variant &v) { v.SetDouble(-0.5); }, "-0.5"},
        {"double 1e20", [](Variant &v) { v.SetDouble(1e20); }, "1e+20"},
        {"double 1e15", [](Variant &v) { v.SetDouble(1e15); }, "1000000000000000"},
        {"double 1e16", [](Variant &v) { v.SetDouble(1e16); }, "1e+16"},
        {"double 0.0001", [](Variant &v) { v.SetDouble(0.0001); }, "0.0001"},
        {"double 0.00001", [](Variant &v) { v.SetDouble(0.00001); }, "1e-05"},
        {"float 0.1", [](Variant &v) { v.SetFloat(0.1f); }, "0.1000000014901161"},
        {"timestamp", [](Variant &v) { v.SetTimestamp(Timestamp(2011, 1, 5, 8, 7, 6, 500)); },
         "'2011-01-05 08:07:06.0500'"},
        {"date at midnight", [](Variant &v) { v.SetTimestamp(Timestamp(1999, 12, 31, 0, 0, 0, 0)); },
         "'1999-12-31 00:00:00.0000'"},
        {"first day", [](Variant &v) { v.SetTimestamp(Timestamp(1, 1, 1, 23, 59, 59, 9999)); },
         "'0001-01-01 23:59:59.9999'"},
        {"blob", [](Variant &v) { v.SetBlob("\0x", 2); }, "?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Variant v;
        c.fill(v);
        EXPECT_EQ(c.literal, ConvertToSQLString(v));
    }
}

// The conversion takes the last value assigned, and it leaves both the value and the change flag
// as they were.
TEST(SqlLiteral, ReadsTheCurrentValueOnly) {
    Variant v;
    v.SetString("old");
    v.SetString("new");
    EXPECT_EQ("'new'", ConvertToSQLString(v));
    EXPECT_TRUE(v.IsModified());
    EXPECT_EQ("new", v.GetString());
}

TEST(SqlLiteral, EmptyDateIsRefused) {
    Variant v;
    // Storing an empty date is accepted; the exception comes later, when the literal needs its
    // year, month and day.
    v.SetTimestamp(Timestamp());
    try {
        ConvertToSQLString(v);
        FAIL() << "no exception";
    } catch (const std::out_of_range &e) {
        EXPECT_STREQ("Date::SetDate - Out of range", e.what());
    }
}

// The width is a minimum, so 12345 with width 2 keeps all its digits. Zeros go in front of the
// finished text, sign included: -5 has two characters, and width 4 puts two zeros before them,
// giving 00-5.
TEST(SqlLiteral, Int2StringPadsButNeverCuts) {
    struct Case {
        int value;
        unsigned width;
        std::string text;
    };
    const Case cases[] = {
        {7, 2, "07"}, {12345, 2, "12345"}, {-5, 4, "00-5"}, {0, 0, "0"}, {2024, 4, "2024"}, {1, 4, "0001"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.text, Int2String(c.value, c.width)) << c.value << " width " << c.width;
}

// A name as a quoted identifier: its case kept, its double quotes doubled.
TEST(SqlLiteral, QuotedIdentifier) {
    EXPECT_EQ(QuotedIdentifier("RDB$PRIMARY1"), "\"RDB$PRIMARY1\"");
    // The ten characters of the name grow to 14: two for the doubled quotes and two for the
    // enclosing pair.
    EXPECT_EQ(QuotedIdentifier("Indice \"x\""), "\"Indice \"\"x\"\"\"");
}
