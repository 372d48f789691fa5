// Values that the Access-written test archives do not hold, through an
// archive written with the Jet writer: long memos (past libmdb's text
// limit), Jet 4 Single and negative numbers, currency to the fourth decimal,
// fractions of a second, an empty text beside a null, thousands of rows.
#include "exporter/Archive.h"
#include "tests/exporter/TestArchive.h"

#include <gtest/gtest.h>

namespace {

using jet::JetType;
using testarchive::I;
using testarchive::N;
using testarchive::R;
using testarchive::T;

TEST(ArchiveValues, EdgeValuesOfAGeneratedArchiveReadBackExactly) {
    // Each line carries its own number, so a piece that is lost, repeated or out of place changes
    // the text. The two- and three-byte characters make it likely that a split between pages falls
    // inside one.
    std::string longMemo;
    for (int i = 0; longMemo.size() < 250000; ++i)
        longMemo += "riga " + std::to_string(i) + " \xC3\xA8\xE2\x82\xAC\r\n";
    // A day has 86400 seconds, so this is day 45000 at one and a half seconds past midnight.
    const double secondAndAHalf = 45000.0 + 1.5 / 86400;
    // Name, columns and key column, then an empty list of rows that is filled below in the same
    // column order.
    testarchive::Table t{{"Valori",
                          {{"id", JetType::Long},
                           {"Piccolo", JetType::Single},
                           {"Importo", JetType::Currency},
                           {"Quando", JetType::DateTime},
                           {"Testo", JetType::Text, 255},
                           {"Note", JetType::Memo},
                           {"Intero", JetType::Integer},
                           {"Byte", JetType::Byte},
                           {"Flag", JetType::Boolean}},
                          {"id"}},
                         {}};
    // Currency is given in ten-thousandths: -12345 is -1.2345. The empty text here and the null in
    // the next row share a column, so the two must stay distinct.
    t.rows.push_back({I(1), R(-0.375), I(-12345), R(-700.25), T(""), T(longMemo), I(-32768), I(255), I(1)});
    // The Single is the largest finite float, and the Currency stands for 92233720368.5477.
    t.rows.push_back(
        {I(2), R(3.4028234663852886e38), I(922337203685477), R(secondAndAHalf), N(), T(""), I(32767), I(0), I(0)});
    t.rows.push_back({I(3), N(), N(), N(), T("x"), N(), N(), N(), I(0)});
    // i / 4.0 has an exact binary form, so the Single can be compared without tolerance: row 5000
    // gives 1250.
    for (int i = 4; i <= 5000; ++i)
        t.rows.push_back({I(i), R(i / 4.0), I(i), R(i), T(std::to_string(i)), N(), I(-i), I(i % 256), I(i % 2)});
    testarchive::TempDir dir;
    std::string path = dir.File("valori.mdb");
    testarchive::Write(path, {t});

    auto db = archive::Database::Open(path);
    auto rs = db->OpenRecordset("SELECT * FROM Valori ORDER BY id", archive::RecordsetKind::Snapshot);
    EXPECT_EQ(rs->Field("Piccolo").single, -0.375f);
    EXPECT_EQ(rs->Field("Importo").integer, -12345);
    EXPECT_EQ(rs->Field("Quando").real, -700.25);
    // Both checks are needed, as a null could also come with an empty text.
    EXPECT_FALSE(rs->Field("Testo").isNull);
    EXPECT_EQ(rs->Field("Testo").text, "");
    EXPECT_EQ(rs->Field("Note").text.size(), longMemo.size());
    EXPECT_EQ(rs->Field("Note").text, longMemo);
    EXPECT_EQ(rs->Field("Intero").integer, -32768);
    EXPECT_EQ(rs->Field("Byte").integer, 255);
    EXPECT_EQ(rs->Field("Flag").integer, 1);
    rs->MoveNext();
    EXPECT_EQ(rs->Field("Piccolo").single, 3.4028234663852886e38f);
    EXPECT_EQ(rs->Field("Importo").integer, 922337203685477);
    EXPECT_EQ(rs->Field("Quando").real, secondAndAHalf);
    EXPECT_TRUE(rs->Field("Testo").isNull);
    EXPECT_FALSE(rs->Field("Note").isNull);
    EXPECT_EQ(rs->Field("Note").text, "");
    EXPECT_EQ(rs->Field("Flag").integer, 0);
    EXPECT_EQ(rs->Field("Flag").type, JetType::Boolean);
    rs->MoveNext();
    // Flag is not in the list: it was written as 0, not as null.
    for (const char *name : {"Piccolo", "Importo", "Quando", "Note", "Intero", "Byte"})
        EXPECT_TRUE(rs->Field(name).isNull) << name;
    // With ORDER BY id the last row is the one with id 5000.
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 5000);
    EXPECT_EQ(rs->Field("id").integer, 5000);
    EXPECT_EQ(rs->Field("Piccolo").single, 1250.0f);
    EXPECT_EQ(rs->Field("Testo").text, "5000");
}

} // namespace
