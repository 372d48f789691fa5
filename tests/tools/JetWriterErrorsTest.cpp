// What the Jet writer refuses, with a message naming table, row and column:
// definitions Access would not accept and values a column cannot hold. A
// refused row is not written; an unfinished file never appears.
#include "MdbExactReader.h"
#include "TempFolder.h"

#include "tools/jet/JetFormat.h"
#include "tools/jet/JetText.h"
#include "tools/jet/MdbWriter.h"
#include "tools/jet/PageFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using jet::JetType;
using jet::Value;

// Checks what the writer refuses and what it leaves behind after refusing. Two tables of cases
// feed it bad values and bad definitions and look for a fragment of the WriteError message; the
// other tests cover row size, calls after Finish, the partial file, the page limit and primary
// keys. Where the message matters, ADD_FAILURE follows the call that must throw, so a missing
// exception fails its case and the others still run. Tests of refused rows call Finish before
// reading the file back, to see which rows it holds.
struct BadValue {
    const char *what;
    JetType type;
    Value value;
    // A fragment, looked for anywhere in the error text.
    const char *message;
};

Value I(int64_t v) { return Value::FromInteger(v); }
Value R(double v) { return Value::FromReal(v); }
Value T(const std::string &v) { return Value::FromText(v); }

// The position of a case is also its table name: case 0 is tried in table T0.
const std::vector<BadValue> &BadValues() {
    // Most cases sit just past a limit. Long starts at -2147483648. Dates are days counted from 30
    // December 1899: -657434 is 1 January 100 and 2958465 is 31 December 9999, so each date is one
    // day out. Text length counts UTF-16 units: nine digits and one emoji of two units make 11.
    // The memo has 8400001 characters, the last being U+0100; at two bytes each they take 16800002
    // bytes, above 16 MB (16777216).
    static const std::vector<BadValue> cases = {
        {"Byte above 255", JetType::Byte, I(256), "256 is outside the range of Byte"},
        {"Byte below 0", JetType::Byte, I(-1), "-1 is outside the range of Byte"},
        {"Integer above 16 bits", JetType::Integer, I(32768), "outside the range of Integer"},
        {"Long below 32 bits", JetType::Long, I(-2147483649LL), "outside the range of Long"},
        {"Long given a real", JetType::Long, R(1.5), "a Long value must be an integer"},
        {"Single not exact", JetType::Single, R(0.1), "not exact as a Single"},
        {"Double not finite", JetType::Double, R(NAN), "must be finite"},
        {"date before the year 100", JetType::DateTime, R(-657435), "outside the years 100 to 9999"},
        {"date after 9999", JetType::DateTime, R(2958466), "outside the years 100 to 9999"},
        {"Boolean null", JetType::Boolean, Value::Null(), "a Boolean cannot be null"},
        {"Boolean 2", JetType::Boolean, I(2), "outside the range of Boolean"},
        {"text as number", JetType::Text, I(7), "must be a text"},
        {"text too long", JetType::Text, T(std::string(11, 'x')), "11 characters, more than the 10"},
        {"non-BMP counts twice", JetType::Text, T("123456789\xF0\x9F\x98\x80"), "11 characters, more than the 10"},
        {"truncated UTF-8", JetType::Text, T("abc\xC3"), "not valid UTF-8"},
        {"overlong UTF-8", JetType::Memo, T("\xC0\xAF"), "not valid UTF-8"},
        {"surrogate in UTF-8", JetType::Memo, T("\xED\xA0\x80"), "not valid UTF-8"},
        {"stray continuation byte", JetType::Text, T("\x80"), "not valid UTF-8"},
        {"U+0000", JetType::Memo, T(std::string("a\0b", 3)), "U+0000"},
        {"U+FEFF first and a low byte zero", JetType::Text, T("\xEF\xBB\xBF\xC4\x80"), "starts with U+FEFF"},
        {"memo above 16 MB", JetType::Memo, T(std::string(8400000, 'x') + "\xC4\x80"), "the readers accept"},
    };
    return cases;
}

TEST(JetWriterErrors, ValuesAColumnCannotHoldAreRefusedAndTheTableGoesOn) {
    jettest::TempFolder dir;
    {
        jet::MdbWriter out(dir.File("bad.mdb"));
        std::vector<jet::TableWriter *> tables;
        for (size_t k = 0; k < BadValues().size(); ++k) {
            const BadValue &c = BadValues()[k];
            // A table for each case keeps the refused row at number 1. The size 10 given to column
            // v is the limit that the text cases exceed by one.
            jet::TableWriter &t =
                out.AddTable({"T" + std::to_string(k), {{"id", JetType::Long}, {"v", c.type, 10}}, {}});
            try {
                t.AddRow({I(1), c.value});
                ADD_FAILURE() << c.what << ": no error";
            } catch (const jet::WriteError &e) {
                const std::string expected = "table T" + std::to_string(k) + ", row 1, column v: ";
                // rfind from position 0 can match only at the start, so this tests that the
                // message begins with the table, row and column.
                EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << c.what << ": " << e.what();
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            }
            // A refusal must not block the table, so a good row follows. Null suits the other
            // types, but a Boolean refuses it and gets 1.
            t.AddRow({I(2), c.type == JetType::Boolean ? I(1) : Value::Null()});
        }
        out.Finish();
    }
    const auto tables = jettest::ReadWithLibmdb(dir.File("bad.mdb"));
    ASSERT_EQ(tables.size(), BadValues().size());
    for (const auto &t : tables) {
        // A single row with id 2 shows that the refused row, which had id 1, left nothing in the
        // file.
        ASSERT_EQ(t.rows.size(), 1u) << t.name;
        EXPECT_EQ(t.rows[0][0].integer, 2) << t.name;
    }
}

struct BadDefinition {
    const char *what;
    // Braced in the cases as table name, columns, then the names of the primary key columns.
    jet::TableDef def;
    const char *message;
};

TEST(JetWriterErrors, DefinitionsAccessWouldRefuse) {
    const std::vector<jet::ColumnDef> one{{"id", JetType::Long}};
    // The length cases are one past their limits: 65 characters for a name, 256 for a Text column.
    // Id with ID, and Prima with prima, show that names are compared without regard to case.
    const BadDefinition cases[] = {
        {"no columns", {"t", {}, {}}, "table t must have 1 to 255 columns"},
        {"empty name", {"", one, {}}, "table name '' must have 1 to 64 characters"},
        {"name too long", {std::string(65, 'n'), one, {}}, "must have 1 to 64 characters"},
        {"dot in a name", {"a.b", one, {}}, "holds a character Access does not allow"},
        {"bracket in a column", {"t", {{"a[1]", JetType::Long}}, {}}, "column name 'a[1]' holds a character"},
        {"leading space", {" t", one, {}}, "starts with a space"},
        {"same column twice", {"t", {{"Id", JetType::Long}, {"ID", JetType::Text}}, {}}, "two columns named ID"},
        {"text of 256", {"t", {{"x", JetType::Text, 256}}, {}}, "a Text column holds 1 to 255 characters"},
        {"key on a missing column", {"t", one, {"nope"}}, "primary key column nope does not exist"},
        {"key on a memo", {"t", {{"m", JetType::Memo}}, {"m"}}, "a Memo column cannot be in the primary key"},
        {"catalog name", {"msysobjects", one, {}}, "the table name msysobjects is reserved"},
        {"same table twice", {"Prima", one, {}}, "two tables are named Prima"},
    };
    jettest::TempFolder dir;
    jet::MdbWriter out(dir.File("x.mdb"));
    // The last case needs this table: Prima is refused because prima is already there.
    out.AddTable({"prima", one, {}});
    for (const auto &c : cases) {
        try {
            out.AddTable(c.def);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const jet::WriteError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(JetWriterErrors, RowsLargerThanAPageAndMisuse) {
    jettest::TempFolder dir;
    jet::MdbWriter out(dir.File("x.mdb"));
    jet::TableDef wide{"Larga", {}, {}};
    std::string euros; // 255 characters that Jet cannot compress: 510 bytes
    for (int i = 0; i < 255; ++i) euros += "€";
    std::vector<Value> row;
    // Nine columns of 510 bytes make 4590 bytes of text. The expected 4616 adds 26 bytes for the
    // rest of the row, and the total is over the 4060 allowed.
    for (int c = 0; c < 9; ++c) {
        wide.columns.push_back({"t" + std::to_string(c), JetType::Text, 255});
        row.push_back(T(euros));
    }
    jet::TableWriter &t = out.AddTable(wide);
    try {
        t.AddRow(row);
        ADD_FAILURE() << "no error";
    } catch (const jet::WriteError &e) {
        EXPECT_NE(std::string(e.what()).find("table Larga, row 1 takes 4616 bytes, more than the 4060"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(t.AddRow({T("a")}), jet::WriteError); // one value for nine columns
    out.Finish();
    // Nine values match the nine columns, so the call fails because the file is finished and not
    // because of the count.
    EXPECT_THROW(t.AddRow(std::vector<Value>(9, T("a"))), jet::WriteError);
    EXPECT_THROW(out.AddTable({"Dopo", {{"id", JetType::Long}}, {}}), jet::WriteError);
    EXPECT_THROW(out.Finish(), jet::WriteError);
}

TEST(JetWriterErrors, UnfinishedFileNeverAppearsAndAnOlderFileStays) {
    jettest::TempFolder dir;
    const std::string path = dir.File("archivio.mdb");
    { std::ofstream(path) << "older"; }
    {
        // The writer goes out of scope without Finish, as when an export is interrupted by an
        // exception.
        jet::MdbWriter out(path);
        out.AddTable({"t", {{"id", JetType::Long}}, {}}).AddRow({I(1)});
        // While the writer is open its output is under this second name, so the older file at
        // `path` is not touched.
        EXPECT_TRUE(std::filesystem::exists(path + ".partial"));
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "older");
    // The folder does not exist, and the constructor itself must report it.
    EXPECT_THROW(jet::MdbWriter(dir.File("no/such/folder.mdb")), jet::WriteError);
}

TEST(JetWriterErrors, ArchiveStopsAtTwoGigabytes) {
    jettest::TempFolder dir;
    jet::PageFile file(dir.File("grande.mdb"));
    // Allocate returns the number of the first page it adds. The first call takes pages 0 to
    // kMaxPages - 2, the second gets the last page, kMaxPages - 1, and the third has no room left.
    EXPECT_EQ(file.Allocate(jet::format::kMaxPages - 1), 0u);
    EXPECT_EQ(file.Allocate(), jet::format::kMaxPages - 1);
    try {
        file.Allocate();
        ADD_FAILURE() << "no error";
    } catch (const jet::WriteError &e) {
        EXPECT_NE(std::string(e.what()).find("would pass 2 GB"), std::string::npos) << e.what();
    }
}

} // namespace

namespace {

// Access keeps primary keys unique and not null, comparing texts without
// regard to case; rows that break that are refused, the others kept.
TEST(JetWriterErrors, PrimaryKeysStayUniqueAndNotNull) {
    jettest::TempFolder dir;
    jet::MdbWriter out(dir.File("chiavi.mdb"));
    jet::TableWriter &links =
        out.AddTable({"Link",
                      {{"idArticolo", JetType::Long}, {"Codice", JetType::Text, 20}, {"Prezzo", JetType::Single}},
                      {"idArticolo", "Codice"}});
    struct Row {
        Value id, code;
        // A fragment of the expected message.
        const char *refused; // nullptr when the row is kept
    };
    // The row number in a message is the count of rows kept so far plus one. Three rows are kept
    // before the fifth entry, so it is refused as row 4, and so is the sixth, because a refused
    // row uses up no number. Case is ignored even on accented letters, so Àbc-1 repeats as àBC-1,
    // but the accent counts: e and é are two keys.
    const Row rows[] = {
        {I(1), T("Àbc-1"), nullptr},
        {I(1), T("àBC-1"), "the primary key repeats the one of an earlier row"},
        {I(1), T("Àbc-2"), nullptr},
        {I(2), T("Àbc-1"), nullptr},
        {I(2), T("Àbc-1"), "table Link, row 4: the primary key repeats"},
        {I(3), Value::Null(), "table Link, row 4, column Codice: a primary key column cannot be null"},
        {I(3), T("e"), nullptr},
        {I(3), T("é"), nullptr},
    };
    size_t kept = 0;
    for (const Row &r : rows) {
        try {
            links.AddRow({r.id, r.code, R(1.5)});
            EXPECT_EQ(r.refused, nullptr) << r.code.text << " was kept";
            ++kept;
        } catch (const jet::WriteError &e) {
            // An unexpected refusal ends the test here, before a null `refused` could reach find.
            ASSERT_NE(r.refused, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(r.refused), std::string::npos) << e.what();
        }
    }
    jet::TableWriter &reals = out.AddTable({"Reali", {{"v", JetType::Double}}, {"v"}});
    // Keys compare by numeric value: 0.0 and -0.0 differ in their sign bit yet are the same key,
    // and the integer 5 in a Double column is the same key as 5.0.
    reals.AddRow({R(0.0)});
    EXPECT_THROW(reals.AddRow({R(-0.0)}), jet::WriteError);
    reals.AddRow({I(5)});
    EXPECT_THROW(reals.AddRow({R(5.0)}), jet::WriteError);
    out.Finish();
    // The file must hold as many Link rows as AddRow accepted; the fixed 5 below then pins that
    // count to the entries without a message.
    EXPECT_EQ(jettest::TableNamed(jettest::ReadWithLibmdb(dir.File("chiavi.mdb")), "Link").rows.size(), kept);
    EXPECT_EQ(kept, 5u);
}

} // namespace
