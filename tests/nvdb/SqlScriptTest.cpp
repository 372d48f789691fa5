// The isql script splitter of the test support, and scripts run on a fresh
// database (a trigger defined between SET TERM lines fires).
#include "tests/support/SqlScript.h"
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testsupport::ScriptError;
using testsupport::SplitSqlScript;

TEST(SqlScript, SplitsAtTheCurrentTerminator) {
    // Semicolons stand inside a line comment, a text literal, a quoted identifier and a block
    // comment, and none of them may split. After SET TERM the trigger body keeps its own
    // semicolons and ends at the caret.
    const std::string script = "SET SQL DIALECT 3;\n"
                               "-- a comment; with a semicolon\n"
                               "CREATE TABLE A (X VARCHAR(10) DEFAULT 'a;b', \"Y;\" INTEGER); /* one; two */\n"
                               "COMMIT WORK;\n"
                               "SET TERM ^ ;\n"
                               "CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 'it''s';\nEND^\n"
                               "SET TERM ; ^\n"
                               "SET GENERATOR G TO 5;\n"
                               "SET STATISTICS INDEX I;\n"
                               "commit;\n";
    // The dialect, SET TERM and commit lines are consumed by the splitter, in either case and with
    // or without WORK. Other statements that begin with SET are passed on, so the first word alone
    // does not decide.
    const std::vector<std::string> expected = {
        "CREATE TABLE A (X VARCHAR(10) DEFAULT 'a;b', \"Y;\" INTEGER)",
        "CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 'it''s';\nEND",
        "SET GENERATOR G TO 5",
        "SET STATISTICS INDEX I",
    };
    EXPECT_EQ(SplitSqlScript(script), expected);
}

TEST(SqlScript, MalformedScriptsAreRefused) {
    // In turn: a last statement without terminator, an unclosed text, an unclosed comment, and a
    // SET TERM that names no new terminator.
    const char *scripts[] = {
        "CREATE TABLE A (X INTEGER)",
        "SELECT 'open FROM RDB$DATABASE;",
        "/* never closed; ",
        "SET TERM ;",
    };
    for (const char *script : scripts) EXPECT_THROW(SplitSqlScript(script), ScriptError) << script;
}

TEST(TestDatabase, RunsScriptsAndRemovesItsFolder) {
    // Declared outside the inner block, so the path is still known after the database object is
    // gone.
    std::string folder;
    {
        testsupport::TestDatabase db;
        folder = db.Folder();
        // The mask keeps the permission bits alone; the owner must have all of them and nobody
        // else any.
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        // This terminator has two characters. The INSERT gives no X, so the text read below can
        // come only from the trigger.
        db.RunScript("CREATE TABLE A (ID INTEGER, X VARCHAR(20));\n"
                     "SET TERM !! ;\n"
                     "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'set;by trigger'; END!!\n"
                     "SET TERM ; !!\n"
                     "INSERT INTO A (ID) VALUES (1);\n");
        auto attachment = db.Attach();
        NVDB::fb::Transaction t(*attachment);
        t.Start();
        NVDB::fb::Statement s(t);
        // RDB$DATABASE has a single row, so joining it without a condition still yields one row
        // for the one in A.
        s.Execute("SELECT X, RDB$CHARACTER_SET_NAME FROM A, RDB$DATABASE");
        ASSERT_TRUE(s.Fetch());
        EXPECT_EQ(s.GetString(1), "set;by trigger");
        // The system column is padded with blanks, so the comparison takes the name and the first
        // blank after it. That blank rules out longer names that begin the same way.
        EXPECT_EQ(s.GetString(2).substr(0, 5), "UTF8 ");
        s.Close();
        t.Commit();
        // The script splits correctly but the table exists already, so the server's error must
        // reach the caller as an SQLException, not as a ScriptError.
        EXPECT_THROW(db.RunScript("CREATE TABLE A (ID INTEGER);"), NVDB::fb::SQLException);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}
