// Texts written as generated SQL literals come back from the engine byte for
// byte: random texts full of apostrophes, backslashes, percent signs, line
// breaks, UTF-8 accents, euro signs and trailing blanks.
#include "RecordsetFixture.h"

#include "nvdb/SqlLiteral.h"

#include <cstring>
#include <iostream>
#include <random>

using namespace NVDB;
using namespace recordsettest;

namespace {

// Joins up to 59 pieces picked at random, so a text can be empty and neighbours can form new runs,
// such as three apostrophes in a row. Each accent or euro sign is one whole piece, which keeps the
// text valid UTF-8.
std::string RandomText(std::mt19937 &random) {
    static const char *const pieces[] = {
        "'", "''", "\\", "%",  "\r\n", "\n", "\r", "\xC3\xA8", "\xC3\xA0", "\xC3\xB9", "\xE2\x82\xAC", " ",   "a",
        "Z", "0",  "_",  "\"", "?",    ":x", ";",  "--",       "/*",       "*/",       "\t",           "\\'", "O'Brien",
    };
    const std::size_t count = sizeof pieces / sizeof pieces[0];
    std::string text;
    const unsigned length = random() % 60;
    for (unsigned i = 0; i < length; ++i) text += pieces[random() % count];
    if (random() % 4 == 0) text.append(random() % 3 + 1, ' '); // trailing blanks
    return text;
}

} // namespace

TEST_F(RecordsetTest, TextLiteralsRoundTripByteForByte) {
    const int texts = 3000;
    // A fixed seed makes mt19937 yield the same texts on every run, so a failing id can be
    // reproduced.
    std::mt19937 random(20261215);
    std::vector<std::string> written;
    written.reserve(texts);
    m_db->BeginTransaction();
    for (int id = 0; id < texts; ++id) {
        written.push_back(RandomText(random));
        Variant value;
        value.SetString(written.back());
        const std::string literal = ConvertToSQLString(value);
        m_db->Execute("INSERT INTO VALORI (ID, TESTO, NOTE) VALUES (" + std::to_string(id) + ", " + literal + ", " +
                      literal + ")");
    }
    m_db->Commit();

    auto rs = OpenRecordset(FO_RO, "SELECT ID, TESTO, NOTE FROM VALORI ORDER BY ID");
    int read = 0;
    for (; !rs->IsEOF(); rs->MoveNext(), ++read) {
        const int id = static_cast<int>(rs->Field("ID").GetLong());
        // Ids were given from 0 in insertion order, so an id is also the index into written; the
        // assertion stops the test before a wrong id is used as one.
        ASSERT_EQ(read, id);
        const std::string &expected = written[static_cast<std::size_t>(id)];
        ASSERT_EQ(expected, rs->Field("TESTO").GetString()) << "text " << id;
        const Variant &note = rs->Field("NOTE");
        const void *data = nullptr;
        unsigned length = 0;
        note.GetBlob(data, length);
        // The sizes are compared first because memcmp reads length bytes from both buffers.
        ASSERT_EQ(expected.size(), length) << "text blob " << id;
        ASSERT_EQ(0, std::memcmp(expected.data(), data, length)) << "text blob " << id;
    }
    rs->Close();
    // Rows missing at the end would only end the loop early, so the count is what reveals them.
    EXPECT_EQ(texts, read);
    RecordProperty("texts_tried", texts);
    std::cout << "literal round trip: " << texts << " random texts, each in a VARCHAR and a text blob" << std::endl;
}
