// CHAR(n) columns read as n characters: in a UTF8 database the engine
// reserves four bytes a character and fills the unused ones with blanks;
// every path that returns text (the statement, the recordsets, a single
// value) gives the n characters, the CHAR's own padding kept.
#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace NVDB;
using testsupport::TestDatabase;

namespace {

struct CharCase {
    const char *databaseCharset;
    const char *column; // the column's type
    const char *stored;
    const char *read;
};

const CharCase kCases[] = {
    {"UTF8", "CHAR(1)", "T", "T"},
    {"UTF8", "CHAR(3)", "\xC3\xA8", "\xC3\xA8  "}, // è: two bytes, one character
    {"UTF8", "CHAR(5)", "AB", "AB   "},
    {"UTF8", "CHAR(2)", "", "  "},
    {"UTF8", "CHAR(2)", "\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC\xE2\x82\xAC"}, // two euro signs fill it
    {"UTF8", "CHAR(3) CHARACTER SET ASCII", "A", "A  "},
    {"UTF8", "CHAR(2) CHARACTER SET WIN1252", "x", "x "},
    {"UTF8", "CHAR(3) CHARACTER SET UNICODE_FSS", "\xC3\xA8", "\xC3\xA8  "},
    {"NONE", "CHAR(3)", "\xC3\xA8", "\xC3\xA8 "}, // no character set: a byte is a character
    {"WIN1252", "CHAR(4)", "ab", "ab  "},
};

// A case shows as its column in test output.
void PrintTo(const CharCase &c, std::ostream *os) { *os << c.databaseCharset << " database, " << c.column; }

class CharColumn : public ::testing::TestWithParam<CharCase> {};

std::string Describe(const ::testing::TestParamInfo<CharCase> &info) {
    return std::string(info.param.databaseCharset) + "_" + std::to_string(info.index);
}

} // namespace

TEST_P(CharColumn, ReadsItsCharacters) {
    const CharCase &c = GetParam();
    TestDatabase db("test.fdb", testsupport::kTestUser, c.databaseCharset);
    db.RunScript(std::string("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C ") + c.column + ");\n");
    auto attachment = db.Attach();
    {
        fb::Transaction t(*attachment);
        t.Start();
        fb::Statement s(t);
        s.Prepare("INSERT INTO T (ID, C) VALUES (1, ?)");
        s.SetString(1, c.stored);
        s.Execute();
        t.Commit();
    }
    {
        fb::Transaction t(*attachment, fb::AccessMode::Read);
        t.Start();
        fb::Statement s(t);
        s.Execute("SELECT C FROM T");
        ASSERT_TRUE(s.Fetch());
        EXPECT_EQ(s.GetString(1), c.read) << c.column;
        t.Commit();
    }
    attachment->Disconnect();

    // The database layer: a recordset of each kind and a single value.
    auto database = CreateDatabaseFirebird("", db.Path(), testsupport::kTestUser, "", "");
    database->Connect();
    for (RecordsetType type : {FO_RO, FO_RW, FB_RW}) {
        auto rs = database->CreateRecordset(type);
        rs->Open("SELECT ID, C FROM T", "T", "ID");
        ASSERT_FALSE(rs->IsEOF());
        EXPECT_EQ(rs->Field("C").GetString(), c.read) << c.column << ", recordset kind " << type;
        rs->Close();
    }
    EXPECT_EQ(database->ExecuteScalarString("SELECT C FROM T"), c.read) << c.column;
    database->Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Charsets, CharColumn, ::testing::ValuesIn(kCases), Describe);
