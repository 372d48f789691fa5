// Values written by the Jet writer read back identical through libmdb and
// through the independent reader mdb-reader: every type, null and edge value,
// long memos, large and wide tables, tables filled alternately.
#include "MdbExactReader.h"
#include "MdbReaderDump.h"
#include "TempFolder.h"

#include "tools/jet/MdbWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>

namespace {

using jet::JetType;
using jet::Value;
using jettest::ReadTable;

// Tells ExpectSame in which form a Date/Time comes back: through libmdb as the stored double in
// `real`, through mdb-reader as a millisecond count in `integer`. The other types are compared the
// same way for both.
enum class Reader { Libmdb, MdbReader };

// `times` counts copies of the whole string, not bytes: Repeat("€", 255) is 255 characters but 765
// bytes of UTF-8. Zero copies give an empty string.
std::string Repeat(const std::string &s, size_t times) {
    std::string out;
    out.reserve(s.size() * times);
    for (size_t i = 0; i < times; ++i) out += s;
    return out;
}

// Every character from U+0001 to U+00FF: 255, the most a Text column holds.
std::string AllLatin1() {
    std::string out;
    for (unsigned c = 1; c <= 0xFF; ++c) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else {
            // Two bytes of UTF-8 are enough because c stops at 0xFF. For é, 0xE9: 0xC0 | 3 gives
            // 0xC3, and 0x80 | 0x29 gives 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A memo of exactly `chars` characters mixing accents, euro signs and new lines.
std::string MixedMemo(size_t chars) {
    // The line is 52 characters but 55 bytes, since ù takes two bytes and € three; that is why the
    // loop counts with 52 and not with line.size().
    const std::string line = "Nota: consegna al piano terra, sconto 5% più IVA €\r\n"; // 52 characters
    std::string out;
    size_t n = 0;
    // Only whole lines are added, so no character is cut in two. For 4000 characters, 76 lines
    // make 3952 and the 48 left over are filled below.
    while (n + 52 <= chars) {
        out += line;
        n += 52;
    }
    // n cannot exceed chars here, so the subtraction does not wrap, and each 'x' is one byte and
    // one character. Below 52 characters the memo is nothing but 'x'.
    return out + std::string(chars - n, 'x');
}

Value I(int64_t v) { return Value::FromInteger(v); }
Value R(double v) { return Value::FromReal(v); }
Value T(const std::string &v) { return Value::FromText(v); }

// `values` must not be empty, because WriteAllTypes takes an index modulo its size. A textLength
// of 0 stands for no length of its own, and WriteAllTypes then passes 255.
struct Edges {
    JetType type;
    int textLength;
    std::vector<Value> values;
};

// Date/Time values count days, so a time is a fraction of one: 45296 * kSecond is 12:34:56, and
// 86399 * kSecond is 23:59:59, the last second of a day.
const double kSecond = 1.0 / 86400;

// One column per type; each list holds the edge values of its type.
std::vector<Edges> AllTypeEdges() {
    // Currency entries are scaled integers, so 15000 is 1.5 and -1 is -0.0001. Single entries are
    // floats widened to double, which lets ExpectSame narrow them back without loss. Memo has the
    // longest list, 11 values, and so fixes the number of rows in WriteAllTypes.
    return {
        {JetType::Boolean, 0, {I(1), I(0)}},
        {JetType::Byte, 0, {I(0), I(1), I(127), I(128), I(255)}},
        {JetType::Integer, 0, {I(-32768), I(-1), I(0), I(1), I(32767)}},
        {JetType::Long, 0, {I(INT32_MIN), I(-1), I(0), I(1), I(INT32_MAX)}},
        {JetType::Single,
         0,
         {R(double(0.1f)), R(double(-1.0f / 3)), R(double(FLT_MAX)), R(double(-FLT_MAX)), R(double(FLT_MIN)),
          R(double(std::numeric_limits<float>::denorm_min())), R(0)}},
        {JetType::Double, 0, {R(DBL_MAX), R(-DBL_MAX), R(DBL_MIN), R(0.1), R(-1.0 / 3), R(4.9e-324), R(0)}},
        {JetType::Currency,
         0,
         {I(INT64_MIN), I(INT64_MAX), I(-1), I(-5000), I(12345678), I(-123456789), I(0), I(15000)}},
        {JetType::DateTime,
         0,
         {R(-657434), R(-1.25), R(-36522.75), R(0), R(0.5), R(45000 + 45296 * kSecond), R(73051),
          R(73415 + 86399 * kSecond), R(2958465 + 86399 * kSecond), R(-2 - 3723 * kSecond)}},
        {JetType::Text,
         255,
         {T(AllLatin1()), T(""), T("€uro ∑ Ωμέγα Кириллица 中文 ©"),
          T("\xEF\xBB\xBF"
            "inizia con U+FEFF"),
          T("Ā: un carattere col byte basso zero"), T("L'albero è più «alto»"), T(Repeat("€", 255)),
          T("\xEF\xBF\xBD")}},
        {JetType::Memo,
         0,
         {T(""), T("x"), T(MixedMemo(4000)), T(MixedMemo(300000)), T(Repeat("€", 32)), T(Repeat("€", 33)),
          T(Repeat("€", 2038)), T(Repeat("€", 2039)), T(std::string(1024, 'a')), T(std::string(1025, 'a')),
          T(MixedMemo(600000))}},
    };
}

// What was handed to the writer, kept as the expected result: rows[r][c] belongs to
// def.columns[c], and ExpectTable relies on that match.
struct Written {
    jet::TableDef def;
    std::vector<std::vector<Value>> rows;
};

// Row k takes value k of each list (cycling); the last row is all nulls.
Written WriteAllTypes(const std::string &path) {
    Written w;
    const auto edges = AllTypeEdges();
    w.def.name = "Tutti i tipi";
    // Id comes before the typed columns, so edges[c] describes column c + 1 of the table.
    w.def.columns.push_back({"Id", JetType::Long});
    size_t longest = 0;
    for (size_t c = 0; c < edges.size(); ++c) {
        w.def.columns.push_back({std::string("Col") + jet::JetTypeName(edges[c].type), edges[c].type,
                                 edges[c].textLength ? edges[c].textLength : 255});
        longest = std::max(longest, edges[c].values.size());
    }
    w.def.primaryKey = {"Id"};
    // The bound is inclusive to make room for the row of nulls: with 11 values in the longest
    // list, k runs from 0 to 11 and 12 rows are written.
    for (size_t k = 0; k <= longest; ++k) {
        // Id is k + 1, which keeps the primary key unique and filled even in the row of nulls.
        std::vector<Value> row{I(static_cast<int64_t>(k + 1))};
        for (const auto &e : edges) {
            // Boolean gets 0 in the last row because it has no null: its value is itself kept in
            // the null flag, as ReadOne shows. In the other rows shorter lists start again, so at
            // k = 10 Text, with 8 values, takes number 2.
            if (k == longest)
                row.push_back(e.type == JetType::Boolean ? I(0) : Value::Null());
            else
                row.push_back(e.values[k % e.values.size()]);
        }
        w.rows.push_back(std::move(row));
    }
    jet::MdbWriter out(path);
    jet::TableWriter &t = out.AddTable(w.def);
    for (const auto &row : w.rows) t.AddRow(row);
    // Finish comes after the last AddRow, and the tests open the path only once this function has
    // returned.
    out.Finish();
    return w;
}

// Compares one value read back with the value written.
void ExpectSame(const Value &written, const jettest::ReadValue &read, JetType type, Reader reader,
                const std::string &where) {
    SCOPED_TRACE(where);
    // A failed ASSERT leaves only this function, so ExpectTable still goes on to the next cell.
    // The type is checked first because it decides which field of `read` holds the value.
    ASSERT_EQ(read.type, type);
    // Nothing else is compared for a null, as the value fields of `read` then hold just their
    // defaults.
    if (written.kind == Value::Kind::Null) {
        EXPECT_TRUE(read.isNull);
        return;
    }
    ASSERT_FALSE(read.isNull);
    switch (type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
    case JetType::Currency:
        // Currency is compared as its scaled 64-bit integer, so INT64_MIN and INT64_MAX are
        // checked to the last digit; a double could not hold them both exactly.
        EXPECT_EQ(read.integer, written.integer);
        break;
    case JetType::Single:
        // The written value is held as a double, so it is narrowed to float before an exact
        // comparison, with no tolerance.
        EXPECT_EQ(read.single, static_cast<float>(written.real));
        break;
    case JetType::Double:
        EXPECT_EQ(read.real, written.real);
        break;
    case JetType::DateTime:
        // The expected date goes through MdbReaderMilliseconds for mdb-reader, while libmdb must
        // give back the very same double.
        if (reader == Reader::Libmdb)
            EXPECT_EQ(read.real, written.real);
        else
            EXPECT_EQ(read.integer, jettest::MdbReaderMilliseconds(written.real));
        break;
    case JetType::Text:
    case JetType::Memo:
        // The sizes are compared by value and the contents only as true or false, so a failure
        // shows two numbers instead of printing a memo of up to 600,000 characters.
        EXPECT_EQ(read.text.size(), written.text.size());
        EXPECT_TRUE(read.text == written.text);
        break;
    }
}

// The two ASSERTs on the counts come before the loops that index `read` with the sizes of `w`;
// without them a missing column or row would be read out of bounds.
void ExpectTable(const Written &w, const ReadTable &read, Reader reader) {
    ASSERT_EQ(read.columns.size(), w.def.columns.size());
    for (size_t c = 0; c < read.columns.size(); ++c) EXPECT_EQ(read.columns[c].name, w.def.columns[c].name);
    ASSERT_EQ(read.rows.size(), w.rows.size());
    for (size_t r = 0; r < w.rows.size(); ++r)
        for (size_t c = 0; c < w.def.columns.size(); ++c)
            ExpectSame(w.rows[r][c], read.rows[r][c], w.def.columns[c].type, reader,
                       "row " + std::to_string(r + 1) + ", column " + w.def.columns[c].name);
}

TEST(JetWriterRoundTrip, EveryTypeNullAndEdgeValueThroughLibmdb) {
    jettest::TempFolder dir;
    const Written w = WriteAllTypes(dir.File("tipi.mdb"));
    const auto tables = jettest::ReadWithLibmdb(dir.File("tipi.mdb"));
    // Exactly one table is expected, so a system table listed among the user tables fails here
    // too.
    ASSERT_EQ(tables.size(), 1u);
    ExpectTable(w, jettest::TableNamed(tables, "Tutti i tipi"), Reader::Libmdb);
}

TEST(JetWriterRoundTrip, EveryTypeNullAndEdgeValueThroughMdbReader) {
    jettest::TempFolder dir;
    const Written w = WriteAllTypes(dir.File("tipi.mdb"));
    const auto tables = jettest::ReadWithMdbReader(dir.File("tipi.mdb"));
    ASSERT_EQ(tables.size(), 1u);
    ExpectTable(w, jettest::TableNamed(tables, "Tutti i tipi"), Reader::MdbReader);
}

TEST(JetWriterRoundTrip, PrimaryKeyIndexDefinition) {
    jettest::TempFolder dir;
    jet::MdbWriter out(dir.File("pk.mdb"));
    // The key has two columns, so the order in which the index lists them can be checked as well.
    out.AddTable({"Righe",
                  {{"idDocumento", JetType::Long}, {"Riga", JetType::Integer}, {"Nota", JetType::Text, 20}},
                  {"idDocumento", "Riga"}});
    // An empty key list must give a table with no index at all, not an index without columns.
    out.AddTable({"SenzaChiave", {{"Valore", JetType::Double}}, {}});
    out.Finish();
    const auto tables = jettest::ReadWithLibmdb(dir.File("pk.mdb"));
    const ReadTable &righe = jettest::TableNamed(tables, "Righe");
    ASSERT_EQ(righe.indexes.size(), 1u);
    EXPECT_EQ(righe.indexes[0].name, "PrimaryKey");
    EXPECT_EQ(righe.indexes[0].type, 1);
    EXPECT_EQ(righe.indexes[0].columns, (std::vector<std::string>{"idDocumento", "Riga"}));
    EXPECT_TRUE(jettest::TableNamed(tables, "SenzaChiave").indexes.empty());
}

// 40,000 rows fill about 610 data pages, past the 512 pages an inline usage
// map covers; a second table is filled row by row in between.
TEST(JetWriterRoundTrip, LargeTablesFilledAlternately) {
    jettest::TempFolder dir;
    const int kRows = 40000;
    auto name = [](int i) { return "Cliente n. " + std::to_string(i) + " – Società àèìòù"; };
    {
        // The inner block ends the writer's life before either reader opens the file.
        jet::MdbWriter out(dir.File("grande.mdb"));
        // `big` is still used after the second AddTable, so the writer has to keep earlier
        // TableWriter references valid.
        jet::TableWriter &big = out.AddTable({"Grande",
                                              {{"id", JetType::Long},
                                               {"Nome", JetType::Text, 60},
                                               {"Importo", JetType::Currency},
                                               {"Nota", JetType::Memo}},
                                              {"id"}});
        jet::TableWriter &small = out.AddTable({"Piccola", {{"id", JetType::Long}, {"Nota", JetType::Memo}}, {}});
        for (int i = 0; i < kRows; ++i) {
            // Amounts start negative and change sign between i = 405 (-275) and i = 406 (12070).
            // One row in 1000 has a memo, 40 in all, from 5000 to 8900 characters; the rest hold
            // null.
            big.AddRow({I(i), T(name(i)), I(int64_t(i) * 12345 - 5000000),
                        i % 1000 == 0 ? T(MixedMemo(5000 + i / 10)) : Value::Null()});
            // Gives 400 rows with memos of 100 to 499 characters, written while the big table is
            // still growing.
            if (i % 100 == 0) small.AddRow({I(i), T(MixedMemo(100 + i / 100))});
        }
        out.Finish();
    }
    for (Reader reader : {Reader::Libmdb, Reader::MdbReader}) {
        SCOPED_TRACE(reader == Reader::Libmdb ? "libmdb" : "mdb-reader");
        const auto tables = reader == Reader::Libmdb ? jettest::ReadWithLibmdb(dir.File("grande.mdb"))
                                                     : jettest::ReadWithMdbReader(dir.File("grande.mdb"));
        const ReadTable &big = jettest::TableNamed(tables, "Grande");
        ASSERT_EQ(big.rows.size(), size_t(kRows));
        // Mismatches are counted and reported once; an EXPECT for each cell could print up to
        // 40,000 failures.
        int wrong = 0;
        for (int i = 0; i < kRows; ++i) {
            const auto &row = big.rows[i];
            const bool memo = i % 1000 == 0;
            // `isNull == memo` is true exactly when the flag is wrong: a memo row read as null, or
            // a row without memo read as filled. The text is rebuilt and compared only for memo
            // rows.
            if (row[0].integer != i || row[1].text != name(i) || row[2].integer != int64_t(i) * 12345 - 5000000 ||
                row[3].isNull == memo || (memo && row[3].text != MixedMemo(5000 + i / 10)))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        const ReadTable &small = jettest::TableNamed(tables, "Piccola");
        ASSERT_EQ(small.rows.size(), size_t(kRows / 100));
        // Row k was written at i = 100 * k, so its length 100 + i / 100 is 100 + k.
        for (int k = 0; k < kRows / 100; ++k) EXPECT_EQ(small.rows[k][1].text, MixedMemo(100 + k)) << k;
    }
}

// 200 columns need a table definition over several pages.
TEST(JetWriterRoundTrip, WideTableDefinitionOverSeveralPages) {
    jettest::TempFolder dir;
    jet::TableDef def{"Larga", {}, {"c0"}};
    std::vector<Value> row;
    for (int c = 0; c < 200; ++c) {
        // Columns 2, 5, 8 and so on are Text, 66 of the 200; the others are Long. The longest
        // text, "t197", fits the length of 10.
        const bool text = c % 3 == 2;
        def.columns.push_back(
            {"colonna con un nome lungo numero " + std::to_string(c), text ? JetType::Text : JetType::Long, 10});
        row.push_back(text ? T("t" + std::to_string(c)) : I(c * 1000));
    }
    // The key must name a real column, so it is set once the loop has built the names.
    def.primaryKey = {def.columns[0].name};
    jet::MdbWriter out(dir.File("larga.mdb"));
    out.AddTable(def).AddRow(row);
    out.Finish();
    const auto tables = jettest::ReadWithLibmdb(dir.File("larga.mdb"));
    const ReadTable &t = jettest::TableNamed(tables, "Larga");
    ASSERT_EQ(t.columns.size(), 200u);
    // The last column's name shows that the definition was read through to its end.
    EXPECT_EQ(t.columns[199].name, def.columns[199].name);
    ASSERT_EQ(t.rows.size(), 1u);
    for (int c = 0; c < 200; ++c) {
        if (c % 3 == 2)
            EXPECT_EQ(t.rows[0][c].text, "t" + std::to_string(c));
        else
            EXPECT_EQ(t.rows[0][c].integer, c * 1000);
    }
    ASSERT_EQ(t.indexes.size(), 1u);
    EXPECT_EQ(t.indexes[0].columns[0], def.columns[0].name);
}

} // namespace

namespace {

// Characters beyond the BMP are stored as UTF-16 surrogate pairs, as Access
// stores them; mdb-reader reads them back (libmdb's UCS-2 conversion cannot).
TEST(JetWriterRoundTrip, CharactersBeyondTheBmpThroughMdbReader) {
    jettest::TempFolder dir;
    // The literal is split because b is a hexadecimal digit: written together, \x80b would be read
    // as one escape.
    const std::string text = "a\xF0\x9F\x98\x80"
                             "b";                              // a😀b: 4 UTF-16 units
    // Each character takes two UTF-16 units, so the memo is 6000 units, or 12,000 bytes, long.
    const std::string memo = Repeat("\xF0\x9D\x84\x9E", 3000); // 𝄞 x 3000: a chain of long-value rows
    jet::MdbWriter out(dir.File("astrali.mdb"));
    // The Text column has length 4 and the value fills it exactly: one unit each for a and b, two
    // for the emoji.
    out.AddTable({"Astrali", {{"t", JetType::Text, 4}, {"m", JetType::Memo}}, {}}).AddRow({T(text), T(memo)});
    out.Finish();
    const auto tables = jettest::ReadWithMdbReader(dir.File("astrali.mdb"));
    const ReadTable &t = jettest::TableNamed(tables, "Astrali");
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0].text, text);
    EXPECT_TRUE(t.rows[0][1].text == memo);
}

} // namespace
