// The value writer's line for each kind of archive value.
#include "exporter/ValueWriter.h"
#include "FakeArchive.h"

#include <gtest/gtest.h>

namespace {

using travaso::ValueLine;

// Pins down the exact text the value writer gives for null, numbers, dates, booleans, bytes, texts
// and memos, as it goes into a file and as it appears in messages. The first test runs a table of
// these rows through ValueLine, and a failing row is identified by its label. The other two call
// PrintForm, the memo terminator and ValueAsText directly. The tests share no state, so a new form
// needs just a new row or expectation.
struct Case {
    const char *what;
    archive::Value value;
    bool memo;
    std::string line;
};

// The memo flag, not the kind of value, decides whether line breaks survive: the same kind of memo
// is kept whole with true and stripped with false. Null and an empty text both give an empty line,
// so the line alone cannot tell them apart.
TEST(WriteValue, FormsOfEveryKind) {
    // Currency is an integer in ten-thousandths, so 2500 gives 0.25. Negative fractions lose the
    // zero before the point (-.25), positive ones keep it. Doubles keep 15 significant digits and
    // singles 7: 123456789012345 stays plain while 1e15 turns to an exponent. Text becomes one
    // byte per character, with one "?" for each character that has no place there.
    const Case cases[] = {
        {"null", fake::Null(), false, ""},
        {"null memo", fake::Null(), true, ""},
        {"long", fake::Long(12), false, "12"},
        {"negative integer", fake::Int(-3), false, "-3"},
        {"integer zero", fake::Long(0), false, "0"},
        {"currency quarter", fake::Cur(2500), false, "0.25"},
        {"currency negative quarter", fake::Cur(-2500), false, "-.25"},
        {"currency whole", fake::Cur(1230000), false, "123"},
        {"currency four decimals", fake::Cur(12345678), false, "1234.5678"},
        {"currency huge, no exponent", fake::Cur(INT64_C(9000000000000000000)), false, "900000000000000"},
        {"currency most negative", fake::Cur(INT64_MIN), false, "-922337203685477.5808"},
        {"currency zero", fake::Cur(0), false, "0"},
        {"double half", fake::Dbl(0.5), false, "0.5"},
        {"double negative half", fake::Dbl(-0.5), false, "-.5"},
        {"double negative quarter", fake::Dbl(-0.25), false, "-.25"},
        {"double zero", fake::Dbl(0.0), false, "0"},
        {"double negative zero", fake::Dbl(-0.0), false, "0"},
        {"double 1E+16", fake::Dbl(1e16), false, "1E+16"},
        {"double 1E+15", fake::Dbl(1e15), false, "1E+15"},
        {"double 15 digits", fake::Dbl(123456789012345.0), false, "123456789012345"},
        {"double 1.5E-05", fake::Dbl(1.5e-5), false, "1.5E-05"},
        {"double 0.0001", fake::Dbl(0.0001), false, "0.0001"},
        {"double 0.1 rounded to 15 digits", fake::Dbl(0.1), false, "0.1"},
        {"double 1/3", fake::Dbl(1.0 / 3.0), false, "0.333333333333333"},
        {"double 2/3 rounds", fake::Dbl(2.0 / 3.0), false, "0.666666666666667"},
        {"double negative large", fake::Dbl(-1234.5), false, "-1234.5"},
        {"single 7 digits", fake::Sng(0.1f), false, "0.1"},
        {"single 1/3", fake::Sng(1.0f / 3.0f), false, "0.3333333"},
        {"single 1E+07", fake::Sng(1e7f), false, "1E+07"},
        {"single negative fraction", fake::Sng(-0.75f), false, "-.75"},
        {"date", fake::Date(2023, 4, 5), false, "2023-04-05"},
        {"date drops time", fake::Date(2023, 12, 31, 23, 59, 59), false, "2023-12-31"},
        {"date before 1899-12-30", fake::Date(1800, 2, 3, 12, 0, 0), false, "1800-02-03"},
        {"date far future", fake::Date(9999, 12, 31), false, "9999-12-31"},
        {"boolean true", fake::Bool(true), false, "T"},
        {"boolean false", fake::Bool(false), false, "F"},
        {"byte print form", fake::Byte(5), false, " 5 "},
        {"byte zero", fake::Byte(0), false, " 0 "},
        {"text plain", fake::Text("Rossi & C."), false, "Rossi & C."},
        {"text CR LF stripped", fake::Text("a\r\nb"), false, "ab"},
        {"text controls stripped, tab kept", fake::Text("x\ty\x01z\x1f"), false, "x\tyz"},
        {"text accents to 1252", fake::Text("perché €"), false, "perch\xE9 \x80"},
        {"text unrepresentable", fake::Text("Ω日"), false, "??"},
        {"text invalid UTF-8", fake::Text(std::string("a\xFF") + "b"), false, "a?b"},
        {"memo unchanged", fake::Memo("riga 1\r\nriga 2\x01"), true, "riga 1\r\nriga 2\x01"},
        {"memo as text stripped", fake::Memo("a\r\nb"), false, "ab"},
        {"empty text", fake::Text(""), false, ""},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    for (const auto &c : cases) EXPECT_EQ(ValueLine(c.value, c.memo), c.line) << c.what;
}

TEST(WriteValue, CountLinesAndTerminator) {
    // The first position is the sign's, blank for zero and positives, and a blank always follows
    // the digits.
    EXPECT_EQ(travaso::PrintForm(1234), " 1234 ");
    EXPECT_EQ(travaso::PrintForm(0), " 0 ");
    EXPECT_EQ(travaso::PrintForm(-4), "-4 ");
    const std::string expected = "\x40\x23\xA3\x24\x25\x26\x2F\x28\x29\x3D\x3F\x3C\x3E\x46\x49\x4E\x45\x20\x4D\x45\x4D"
                                 "\x4F\x40\x23\xA3\x24\x25\x26\x2F\x28\x29\x3D\x3F\x3C\x3E";
    EXPECT_EQ(travaso::kMemoTerminator, expected);
    // One byte per character: the byte above 0x7F would take two in UTF-8 and make the size 36.
    EXPECT_EQ(travaso::kMemoTerminator.size(), 35u);
}

TEST(WriteValue, TextForMessages) {
    EXPECT_EQ(travaso::ValueAsText(fake::Date(2024, 1, 9), "x"), "09/01/2024");
    // The time appears only in this case; the date above, given without one, shows the day alone.
    EXPECT_EQ(travaso::ValueAsText(fake::Date(2024, 1, 9, 14, 5, 7), "x"), "09/01/2024 14:05:07");
    EXPECT_EQ(travaso::ValueAsText(fake::Long(42), "x"), "42");
    EXPECT_EQ(travaso::ValueAsText(fake::Text("perché"), "x"), "perché");
    // Null has no text for a message, so it throws, where ValueLine gives an empty line.
    EXPECT_THROW(travaso::ValueAsText(fake::Null(), "TestataFattAcc.Numero"), std::runtime_error);
}

} // namespace
