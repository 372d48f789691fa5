// Values read from Access-written archives (shared test data beside the
// checkout) compared with the values an independent reader (the npm package
// mdb-reader 3.2.0) gave for the same files: every Jet type of Jet 3 and
// Jet 4, nulls, dates before 1900 and with times, currency fractions, memos
// on long-value pages, compressed Unicode text and all Windows-1252 bytes.
#include "exporter/Archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using jet::JetType;

// SHARED_TESTDATA has to be a string literal or C string set by the build. The path leads into the
// shared folder itself, so the tests open the common files and not a private copy.
std::string TestFile(const std::string &name) { return std::string(SHARED_TESTDATA) + "/mdb/" + name; }

// One marker file stands for the whole set. If it is there but a single archive is not, the tests
// are not skipped and go on to open the missing path.
bool HaveTestData() { return std::filesystem::exists(TestFile("README.md")); }

// This has to be a macro: GTEST_SKIP returns from the function it is expanded in, so inside a
// helper it would leave just the helper and the test would run on. Use it before the first Open in
// a test body.
#define REQUIRE_TEST_DATA()                                                                                            \
    if (!HaveTestData())                                                                                               \
    GTEST_SKIP() << "The Access test archives are not beside the checkout (" << SHARED_TESTDATA                        \
                 << "/mdb): tests on real archives skipped."

// One expected value: file, table, row (in the archive's order), column.
// Integers, Boolean (0/1) and Currency (ten-thousandths) in `integer`;
// Single, Double and DateTime (day number) in `number`; texts in `text`.
struct Expected {
    const char *file;
    const char *table;
    // Zero-based: ReadValue calls MoveNext this many times, so 0 reads the first record and 4 the
    // fifth.
    int row;
    const char *column;
    JetType type;
    bool isNull;
    // For Currency the stored whole number is given, so -11000 stands for -1.1 and 35000 for 3.5.
    long long integer;
    // Singles are written as the double that equals the stored float, for example
    // 43.319999694824219, so narrowing back to float loses nothing.
    double number;
    // UTF-8. A Text or Memo entry that is not null needs a real string here, since it is compared
    // with a std::string; nullptr is for the other types and for nulls.
    const char *text;
};

const char kJet3[] = "testIndexCodesV1997.mdb";
const char kJet4[] = "testV2003.mdb";
const char kJet4b[] = "test2V2003.mdb";
const char kUni[] = "testUnicodeCompV2003.mdb";
const char kFixed[] = "fixedTextTestV2003.mdb";
const char kOverflow[] = "overflowTestV2003.mdb";
const char kDelCol[] = "delColTestV2003.mdb";

// Each entry is checked by itself, in any order. Columns that its type does not use hold 0 or
// nullptr and are not compared. For a null entry the type and the null flag are all that count.
const Expected kExpected[] = {
    // Jet 3: one column per type.
    {kJet3, "Table9", 1, "data", JetType::Byte, false, 127, 0, nullptr},
    {kJet3, "Table9", 4, "data", JetType::Byte, false, 255, 0, nullptr},
    {kJet3, "Table9", 7, "data", JetType::Byte, true, 0, 0, nullptr},
    {kJet3, "Table3", 2, "data", JetType::Integer, false, 31045, 0, nullptr},
    {kJet3, "Table3", 10, "data", JetType::Integer, false, -32400, 0, nullptr},
    {kJet3, "Table3", 8, "data", JetType::Integer, true, 0, 0, nullptr},
    {kJet3, "Table2", 6, "data", JetType::Long, false, -349809345, 0, nullptr},
    {kJet3, "Table2", 5, "data", JetType::Long, true, 0, 0, nullptr},
    {kJet3, "Table5", 5, "data", JetType::Single, false, 0, 43.319999694824219, nullptr},
    {kJet3, "Table5", 8, "data", JetType::Single, false, 0, -8540981760, nullptr},
    {kJet3, "Table5", 2, "data", JetType::Single, false, 0, -0.00035133998608216643, nullptr},
    {kJet3, "Table5", 15, "data", JetType::Single, true, 0, 0, nullptr},
    {kJet3, "Table4", 8, "data", JetType::Double, false, 0, -8540982423.4499998, nullptr},
    {kJet3, "Table4", 19, "data", JetType::Double, false, 0, 0.00034513399999999998, nullptr},
    {kJet3, "Table4", 15, "data", JetType::Double, true, 0, 0, nullptr},
    {kJet3, "Table8", 8, "data", JetType::Currency, false, -85409824234500, 0, nullptr},
    {kJet3, "Table8", 3, "data", JetType::Currency, false, 8049833500, 0, nullptr},
    {kJet3, "Table8", 11, "data", JetType::Currency, false, -11000, 0, nullptr},
    {kJet3, "Table8", 15, "data", JetType::Currency, true, 0, 0, nullptr},
    // Dates: before 1900 (to 1668), negative day numbers with a time, times alone.
    {kJet3, "Table6", 6, "data", JetType::DateTime, false, 0, -94.430034722222217, nullptr},
    {kJet3, "Table6", 11, "data", JetType::DateTime, false, 0, -1.1000000000000001, nullptr},
    {kJet3, "Table6", 17, "data", JetType::DateTime, false, 0, -34534, nullptr},
    {kJet3, "Table6", 21, "data", JetType::DateTime, false, 0, -84533, nullptr},
    {kJet3, "Table6", 2, "data", JetType::DateTime, false, 0, 0.00034722222222222218, nullptr},
    {kJet3, "Table6", 13, "data", JetType::DateTime, false, 0, 39144.634027777778, nullptr},
    {kJet3, "Table6", 4, "data", JetType::DateTime, true, 0, 0, nullptr},
    {kJet3, "Table10", 1, "data", JetType::Boolean, false, 1, 0, nullptr},
    {kJet3, "Table10", 3, "data", JetType::Boolean, false, 0, 0, nullptr},
    {kJet3, "Table12", 1, "data1", JetType::Text, true, 0, 0, nullptr},
    {kJet3, "Table12", 6, "data1", JetType::Text, false, 0, 0, "lots of stuff"},
    {kJet3, "Table1", 2, "data", JetType::Text, false, 0, 0, "AA\nAA"},
    // Jet 4: Table1 A..I.
    {kJet4, "Table1", 0, "A", JetType::Text, false, 0, 0, "abcdefg"},
    {kJet4, "Table1", 0, "C", JetType::Byte, false, 2, 0, nullptr},
    {kJet4, "Table1", 0, "D", JetType::Integer, false, 222, 0, nullptr},
    {kJet4, "Table1", 0, "E", JetType::Long, false, 333333333, 0, nullptr},
    {kJet4, "Table1", 0, "F", JetType::Double, false, 0, 444.555, nullptr},
    {kJet4, "Table1", 0, "G", JetType::DateTime, false, 0, 27293, nullptr},
    {kJet4, "Table1", 0, "H", JetType::Currency, false, 35000, 0, nullptr},
    {kJet4, "Table1", 0, "I", JetType::Boolean, false, 1, 0, nullptr},
    {kJet4, "Table1", 1, "I", JetType::Boolean, false, 0, 0, nullptr},
    {kJet4, "Table1", 1, "H", JetType::Currency, false, 0, 0, nullptr},
    // Jet 4: nulls in Long, Date, Text and Memo; memo on a long-value page; the pound sign.
    {kJet4b, "MSP_PROJECTS", 0, "PROJ_TYPE", JetType::Long, true, 0, 0, nullptr},
    {kJet4b, "MSP_PROJECTS", 0, "PROJ_INFO_STATUS_DATE", JetType::DateTime, true, 0, 0, nullptr},
    {kJet4b, "MSP_PROJECTS", 0, "PROJ_PROJECT", JetType::Text, true, 0, 0, nullptr},
    {kJet4b, "MSP_PROJECTS", 0, "PROJ_PROP_KEYWORDS", JetType::Memo, true, 0, 0, nullptr},
    {kJet4b, "MSP_PROJECTS", 0, "PROJ_PROP_COMPANY", JetType::Memo, false, 0, 0, "T"},
    {kJet4b, "MSP_PROJECTS", 0, "PROJ_OPT_CURRENCY_SYMBOL", JetType::Text, false, 0, 0, "\xC2\xA3"},
    {kJet4b, "MSP_PROJECTS", 0, "PROJ_LAST_SAVED", JetType::DateTime, false, 0, 38751.924305555556, nullptr},
    {kJet4b, "MSP_PROJECTS", 0, "PROJ_DATA_SOURCE", JetType::Text, false, 0, 0, "Z:\\temp\\Project1.mpd"},
    // Jet 4 compressed Unicode: Latin, Cyrillic, Greek, CJK.
    {kUni, "Table", 1, "Unicode", JetType::Text, false, 0, 0, "\xC3\xA4\xC3\xA4kk\xC3\xB6si\xC3\xA4"},
    {kUni, "Table", 2, "Unicode", JetType::Text, false, 0, 0, "\xD0\x9C\xD0\xB8\xD1\x80"},
    {kUni, "Table", 4, "Unicode", JetType::Text, false, 0, 0,
     "\xE6\xBC\xA2\xE5\xAD\x97\xE4\xBB\xAE\xE5\x90\x8D\xE4\xBA\xA4\xE3\x81\x98\xE3\x82\x8A\xE6\x96\x87"},
    {kUni, "Table", 6, "Unicode", JetType::Text, false, 0, 0, "\xC3\xBCmlaut"},
    {kFixed, "users", 0, "d_stamp_", JetType::DateTime, false, 0, 40122.987129629626, nullptr},
    {kFixed, "users", 0, "c_user_pwd", JetType::Text, false, 0, 0, " "},
    {kOverflow, "Table1", 5, "data9", JetType::Text, false, 0, 0, "row3col9"},
    {kOverflow, "Table1", 5, "data1", JetType::Text, true, 0, 0, nullptr},
    {kDelCol, "Table1", 1, "id2", JetType::Long, false, 5, 0, nullptr},
    {kDelCol, "Table1", 1, "data2", JetType::Text, false, 0, 0, "bar2"},
};

// The value of `column` in row `row` of `SELECT * FROM table`.
archive::Value ReadValue(archive::Database &db, const std::string &table, int row, const std::string &column) {
    // The brackets let a name that is also an SQL word pass as a table, as with the table called
    // "Table". Without ORDER BY the rows come in the archive's own order, which the row numbers of
    // the expected values rely on.
    auto rs = db.OpenRecordset("SELECT * FROM [" + table + "]", archive::RecordsetKind::Snapshot);
    // The loop does not look for the end, so a row number that is too high shows up in the check
    // below.
    for (int i = 0; i < row; ++i) rs->MoveNext();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
    // only in functions that return void.
    EXPECT_FALSE(rs->IsEOF());
    // The value is taken into a local first, so the recordset is not asked for anything once it is
    // closed.
    archive::Value v = rs->Field(column);
    rs->Close();
    return v;
}

TEST(ArchiveRealFiles, EveryTypeNullAndEdgeReadsAsTheIndependentReaderGives) {
    REQUIRE_TEST_DATA();
    for (const auto &e : kExpected) {
        // The entries share the same assertions, so this trace is what tells which file, table,
        // row and column failed.
        SCOPED_TRACE(std::string(e.file) + " " + e.table + " row " + std::to_string(e.row) + " " + e.column);
        // The archive is opened anew for each entry, so no entry depends on the position or state
        // that another one left.
        auto db = archive::Database::Open(TestFile(e.file));
        archive::Value v = ReadValue(*db, e.table, e.row, e.column);
        // Compared by name so that a failure prints readable types; the std::string makes it a
        // comparison of contents, not of pointers. It comes before the null check because a null
        // must still report its column's type.
        EXPECT_EQ(jet::JetTypeName(v.type), std::string(jet::JetTypeName(e.type)));
        // Fatal, since comparing values makes no sense when one side is null. It ends the whole
        // test, so the entries after the failing one are not looked at.
        ASSERT_EQ(v.isNull, e.isNull);
        if (e.isNull) continue;
        switch (e.type) {
        case JetType::Single:
            // Singles arrive in their own float member. The expected double is narrowed so that
            // both sides are floats and can be compared exactly.
            EXPECT_EQ(v.single, static_cast<float>(e.number));
            break;
        case JetType::Double:
        case JetType::DateTime:
            // Exact equality, with no tolerance: 17 significant digits are enough to name one
            // double. In a DateTime the fraction is the time of day: 39144.634027777778 is 913
            // minutes into its day, 15:13, and 0.00034722222222222218 is 30 seconds past midnight.
            EXPECT_EQ(v.real, e.number);
            break;
        case JetType::Text:
        case JetType::Memo:
            EXPECT_EQ(v.text, e.text);
            break;
        default:
            // Boolean, Byte, Integer, Long and Currency share this member. An entry of a type that
            // keeps its value elsewhere needs its own case, or it would be compared here.
            EXPECT_EQ(v.integer, e.integer);
            break;
        }
    }
}

// The length and both ends are checked together, so a text that is cut short, or has the right
// size but a wrong last piece, is noticed.
TEST(ArchiveRealFiles, MemoOnALongValuePageComesWhole) {
    REQUIRE_TEST_DATA();
    auto db = archive::Database::Open(TestFile(kJet4b));
    archive::Value v = ReadValue(*db, "MSP_PROJECTS", 0, "PROJ_PROP_AUTHOR");
    ASSERT_FALSE(v.isNull);
    EXPECT_EQ(v.type, JetType::Memo);
    // Size in bytes of the UTF-8 text.
    EXPECT_EQ(v.text.size(), 348u);
    EXPECT_EQ(v.text.substr(0, 30), "Jon Iles this is a a vawesraso");
    // The last ten bytes: 338 + 10 = 348.
    EXPECT_EQ(v.text.substr(338), "lksjadf as");
}

// Table14 of the Jet 3 file holds row "rowN" = "a", byte N, "a" for every
// byte N of Windows-1252; Access stored neither byte 0 nor byte 26 (Ctrl-Z),
// so rows 0 and 26 hold "aa".
std::string Cp1252Expected(int byte) {
    // Indexed by byte - 0x80, with UTF-8 entries. This is the range where Windows-1252 departs
    // from Latin-1, so the bytes cannot be worked out by the formula used further down.
    static const char *const k80to9F[32] = {
        "\xE2\x82\xAC", "\xC2\x81",     "\xE2\x80\x9A", "\xC6\x92",     "\xE2\x80\x9E", "\xE2\x80\xA6", "\xE2\x80\xA0",
        "\xE2\x80\xA1", "\xCB\x86",     "\xE2\x80\xB0", "\xC5\xA0",     "\xE2\x80\xB9", "\xC5\x92",     "\xC2\x8D",
        "\xC5\xBD",     "\xC2\x8F",     "\xC2\x90",     "\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9C", "\xE2\x80\x9D",
        "\xE2\x80\xA2", "\xE2\x80\x93", "\xE2\x80\x94", "\xCB\x9C",     "\xE2\x84\xA2", "\xC5\xA1",     "\xE2\x80\xBA",
        "\xC5\x93",     "\xC2\x9D",     "\xC5\xBE",     "\xC5\xB8"};
    // Has to come before the ASCII branch, which would give a one-character string for both bytes
    // and so make the expected text three characters long instead of "aa".
    if (byte == 0 || byte == 26) return "";
    if (byte < 0x80) return std::string(1, static_cast<char>(byte));
    if (byte < 0xA0) return k80to9F[byte - 0x80];
    // From 0xA0 up the byte is also the Unicode code point, which takes two bytes in UTF-8: the
    // top two bits go into the lead byte and the low six into the second. For example 0xE8 gives
    // 0xC3 0xA8.
    std::string s;
    s += static_cast<char>(0xC0 | (byte >> 6));
    s += static_cast<char>(0x80 | (byte & 0x3F));
    return s;
}

TEST(ArchiveRealFiles, Jet3TextDecodesEveryWindows1252Byte) {
    // The independent reader agrees on every byte but the five that
    // Windows-1252 leaves undefined (it gives U+FFFD); they keep their code
    // point here, as Windows converts them, so writing the text back in
    // Windows-1252 gives the same bytes.
    REQUIRE_TEST_DATA();
    auto db = archive::Database::Open(TestFile(kJet3));
    // The name is read along with the data because it tells which byte the row holds; the check
    // therefore does not depend on the order of the rows.
    auto rs = db->OpenRecordset("SELECT name, data FROM Table14", archive::RecordsetKind::Snapshot);
    int seen = 0;
    for (; !rs->IsEOF(); rs->MoveNext(), ++seen) {
        // Skips the three letters of "row", so "row128" gives 128. The text lives until the end of
        // the full expression, so the pointer is still good while atoi reads it.
        int byte = std::atoi(rs->Field("name").text.c_str() + 3);
        SCOPED_TRACE("byte " + std::to_string(byte));
        // The query says "data" and the field is asked for as "DATA", so this also checks that
        // field names are found whatever their case.
        EXPECT_EQ(rs->Field("DATA").text, "a" + Cp1252Expected(byte) + "a");
    }
    // Without this count an empty or shortened result would pass, since the loop checks just the
    // rows it gets.
    EXPECT_EQ(seen, 256);
}

TEST(ArchiveRealFiles, Jet3TableOverThreePagesCountsAndWalksAllRows) {
    REQUIRE_TEST_DATA();
    auto db = archive::Database::Open(TestFile(kJet3));
    auto rs = db->OpenRecordset("SELECT * FROM Table1", archive::RecordsetKind::Snapshot);
    ASSERT_FALSE(rs->IsEOF());
    // The count is read after a visit to the last row; what RecordCount gives before that is not
    // checked here.
    rs->MoveLast();
    // The last of 275 rows is row99, so the rows are not in the numeric order of their names.
    EXPECT_EQ(rs->Field("name").text, "row99");
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 275);
    EXPECT_EQ(rs->Field("name").text, "row0");
    // Counted by walking, apart from RecordCount, so a right total cannot hide rows that the walk
    // misses.
    long rows = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) ++rows;
    EXPECT_EQ(rows, 275);
    // The Table kind takes a bare table name instead of a query, here in another case than
    // "Table1" above, and must give its count without a move to the last row.
    auto table = db->OpenRecordset("table1", archive::RecordsetKind::Table);
    EXPECT_EQ(table->RecordCount(), 275);
}

TEST(ArchiveRealFiles, TextsDoNotDependOnTheEnvironment) {
    REQUIRE_TEST_DATA();
    // `set` tells a variable that was absent from one that was empty, so each can be put back as
    // it was.
    struct Saved {
        const char *name;
        std::string value;
        bool set;
    } saved[] = {{"MDBICONV", "", false}, {"MDB_JET3_CHARSET", "", false}, {"LANG", "", false}, {"LC_ALL", "", false}};
    // The value is copied into a std::string because the pointer from getenv may stop being valid
    // once setenv changes the environment.
    for (auto &s : saved)
        if (const char *v = std::getenv(s.name)) s.value = v, s.set = true;
    // Set before the archives are opened and kept until the last read, so a setting picked up at
    // either moment would show in the texts. ISO-8859-7 is the Greek set, in which the upper half
    // of the bytes reads differently from Windows-1252.
    setenv("MDBICONV", "ASCII", 1);
    setenv("MDB_JET3_CHARSET", "ISO-8859-7", 1);
    setenv("LANG", "C", 1);
    setenv("LC_ALL", "C", 1);
    auto jet3 = archive::Database::Open(TestFile(kJet3));
    auto jet4 = archive::Database::Open(TestFile(kUni));
    std::string euro = ReadValue(*jet3, "Table14", 0, "data").text;
    auto rs = jet3->OpenRecordset("SELECT data FROM Table14 WHERE name = 'row128'", archive::RecordsetKind::Snapshot);
    std::string euroText = rs->Field("data").text;
    std::string cyrillic = ReadValue(*jet4, "Table", 2, "Unicode").text;
    // Put back before the expectations, as the environment belongs to the whole process and later
    // tests would otherwise run with these settings.
    for (auto &s : saved)
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    // This is the table's first row, the one for byte 0, whose text is just the two letters. The
    // euro sign is in the row picked by name.
    EXPECT_EQ(euro, "aa");
    // The literal is split because "a" is a hex digit: written in one piece, the last escape would
    // take it in as part of its number.
    EXPECT_EQ(euroText, "a\xE2\x82\xAC"
                        "a");
    EXPECT_EQ(cyrillic, "\xD0\x9C\xD0\xB8\xD1\x80");
}

} // namespace
