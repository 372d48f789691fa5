// The Jet SQL rewrites for SQLite, the names a query mentions, Jet's text
// comparison (JETTEXT) and LEN.
#include "exporter/JetSql.h"
#include "exporter/JetCollation.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// SQLite reads double quotes as identifiers first and & as a bitwise operator, so both need
// rewriting outside single-quoted text. Inside a converted literal a doubled "" becomes one ", and
// an apostrophe is doubled: "l'oca" turns into 'l''oca'. Brackets and joins pass unchanged, as
// does a literal that is never closed.
TEST(JetSql, RewritesOnlyLiteralQuotesAndConcatenation) {
    struct Case {
        const char *jet;
        const char *sqlite;
    } cases[] = {
        {"SELECT * FROM CondPag", "SELECT * FROM CondPag"},
        {"SELECT a FROM (T INNER JOIN U ON T.id = U.id) INNER JOIN V AS V_1 ON U.id = V_1.id",
         "SELECT a FROM (T INNER JOIN U ON T.id = U.id) INNER JOIN V AS V_1 ON U.id = V_1.id"},
        {"SELECT * FROM T WHERE Codice = \"ABC\"", "SELECT * FROM T WHERE Codice = 'ABC'"},
        {"SELECT * FROM T WHERE Nome = \"l'oca\"", "SELECT * FROM T WHERE Nome = 'l''oca'"},
        {"SELECT * FROM T WHERE Nome = \"detto \"\"il\"\" rosso\"",
         "SELECT * FROM T WHERE Nome = 'detto \"il\" rosso'"},
        {"SELECT * FROM T WHERE Nome = 'a & b \"c\"'", "SELECT * FROM T WHERE Nome = 'a & b \"c\"'"},
        {"SELECT Nome & ' ' & Cognome FROM [Clienti Esteri]", "SELECT Nome || ' ' || Cognome FROM [Clienti Esteri]"},
        {"SELECT * FROM T WHERE Nome = 'aperta", "SELECT * FROM T WHERE Nome = 'aperta"},
    };
    for (const auto &c : cases) EXPECT_EQ(archive::TranslateJetSql(c.jet), c.sqlite) << c.jet;
}

// The result is a plain list in query order: keywords stay in, T appears twice, and a bracketed
// name with a space is one entry without its brackets. Text in either kind of quotes gives no
// name.
TEST(JetSql, NamesComeFromOutsideLiterals) {
    EXPECT_EQ(archive::SqlNames("SELECT T.* FROM [Tab Uno] AS T WHERE x = 'Magazzino' AND y=\"CliFor\""),
              (std::vector<std::string>{"SELECT", "T", "FROM", "Tab Uno", "AS", "T", "WHERE", "x", "AND", "y"}));
}

TEST(JetText, ComparesWithoutRegardToCaseAccentedLettersIncluded) {
    struct Case {
        const char *a;
        const char *b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},
        {"vite10", "VITE10", 0},
        {"\xC3\xA8lica", "\xC3\x88LICA", 0},                         // èlica, ÈLICA
        {"citt\xC3\xA0", "CITT\xC3\x80", 0},                         // città, CITTÀ
        {"\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0", 0}, // мир, МИР
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"B", "a", 1},
        {"", "", 0},
        {"elica", "\xC3\xA8lica", -1}, // accents still count
    };
    for (const auto &c : cases) {
        // Only the sign of the result is specified, so it is reduced to -1, 0 or 1 before
        // comparing: a result of -7 gives 0 - 1 = -1.
        int r = archive::CompareJetText(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign, or sorting with this comparison would be
        // inconsistent.
        int back = archive::CompareJetText(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(JetText, LenCountsCharactersAndKeepsNull) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Functions belong to one connection and are looked up when a statement is prepared, so
    // registration has to come first.
    ASSERT_TRUE(archive::RegisterJetFunctions(db));
    sqlite3_stmt *stmt = nullptr;
    // The last letter of the fourth text takes two bytes, so its 6 bytes must count as 5
    // characters. The number 12 is measured as the text "12".
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT LEN('abc'), LEN(''), LEN(NULL), len('citt\xC3\xA0'), LEN(12)", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 0);
    // The type is checked because sqlite3_column_int also returns 0 for NULL, which would look the
    // same as the empty text.
    EXPECT_EQ(sqlite3_column_type(stmt, 2), SQLITE_NULL);
    EXPECT_EQ(sqlite3_column_int(stmt, 3), 5);
    EXPECT_EQ(sqlite3_column_int(stmt, 4), 2);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace
