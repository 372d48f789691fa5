// The Firebird client layer against a real embedded database: binding every
// kind of parameter and reading it back, blobs in pieces, column lookup,
// statement kinds, long statement texts, misuse errors, and the backup.
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/Service.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace NVDB::fb;
using testsupport::TestDatabase;

namespace {

// Works directly with the client layer: an attachment carries a transaction, the transaction
// carries statements and blobs, and a service runs backups. The usual path is to start the
// transaction, prepare and bind, execute, then fetch and read; parameters and columns count from
// 1. A blob is written and closed first, and its id is then bound like any other value. Each
// fixture test gets this schema in its own TestDatabase with one attachment. A transaction still
// started when it goes out of scope is rolled back, so many tests end without a commit.
const char kSchema[] = "CREATE TABLE VALUES_T (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(40), FIX CHAR(3),"
                       " SMALL SMALLINT, BIG BIGINT, AMOUNT NUMERIC(15,2), F FLOAT, D DOUBLE PRECISION, TS TIMESTAMP,"
                       " DAY_ DATE, NOTE BLOB SUB_TYPE TEXT, RAW BLOB SUB_TYPE BINARY);\n"
                       "SET TERM ^ ;\n"
                       "CREATE PROCEDURE TWICE (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = X * 2; SUSPEND; END^\n"
                       "SET TERM ; ^\n";

class FbClient : public ::testing::Test {
protected:
    void SetUp() override {
        db_.RunScript(kSchema);
        attachment_ = db_.Attach();
    }

    TestDatabase db_;
    // Declared after db_ and so destroyed before it: the attachment has to be gone when the
    // database is cleaned up.
    std::unique_ptr<Attachment> attachment_;
};

} // namespace

TEST_F(FbClient, EveryParameterKindReadsBackByType) {
    // Letters of two and three bytes, quotes, a backslash and a percent sign: bound as a
    // parameter, the text needs no escaping and must return byte for byte.
    const std::string utf8 = "perch\xC3\xA9 \xE2\x82\xAC 'x' \\ %";
    {
        Transaction t(*attachment_);
        t.Start();
        Statement s(t);
        s.Prepare("INSERT INTO VALUES_T (ID, TXT, FIX, SMALL, BIG, AMOUNT, F, D, TS, NOTE) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        EXPECT_EQ(s.Type(), StatementType::Insert);
        ASSERT_EQ(s.Parameters(), 10);
        s.SetInt32(1, 1);
        s.SetString(2, utf8);
        s.SetString(3, "T");
        s.SetInt16(4, -32768);
        // This is 2 to the power of 53 plus 1, which a double cannot hold. A detour through
        // floating point would return a value one lower.
        s.SetInt64(5, 9007199254740993LL);
        // One decimal more than NUMERIC(15,2) keeps, so the engine rounds it to 1234.57.
        s.SetDouble(6, 1234.565);
        s.SetFloat(7, 0.5f);
        s.SetDouble(8, 1e-300);
        s.SetTimestamp(9, Timestamp(2024, 2, 29, 23, 59, 59, 9999));
        s.SetString(10, "a note");
        s.Execute();
        // The same prepared statement runs again with all ten parameters bound anew: ID 2, and
        // null for the rest.
        s.SetInt32(1, 2);
        for (int p = 2; p <= 10; ++p) s.SetNull(p);
        s.Execute();
        t.Commit();
    }
    // A second transaction on the same attachment, read-only this time, so the rows are read back
    // after their commit.
    Transaction t(*attachment_, AccessMode::Read, Isolation::ReadCommitted);
    t.Start();
    Statement s(t);
    s.Execute("SELECT ID, TXT, FIX, SMALL, BIG, AMOUNT, F, D, TS, NOTE FROM VALUES_T ORDER BY ID");
    EXPECT_EQ(s.Type(), StatementType::Select);
    ASSERT_EQ(s.Columns(), 10);
    // AMOUNT comes as Largeint because NUMERIC(15,2) is stored as a 64-bit integer with a scale:
    // 1234.57 is 123457 with scale -2.
    const SqlType types[] = {SqlType::Integer,  SqlType::String, SqlType::String, SqlType::Smallint,  SqlType::Largeint,
                             SqlType::Largeint, SqlType::Float,  SqlType::Double, SqlType::Timestamp, SqlType::Blob};
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(s.ColumnType(c), types[c - 1]) << "column " << c;
    EXPECT_EQ(s.ColumnScale(6), -2);

    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.GetInt32(1), 1);
    EXPECT_EQ(s.GetString(2), utf8);
    // A CHAR(3) column comes back as three characters, not the 12 bytes a UTF8 CHAR(3) takes.
    EXPECT_EQ(s.GetString(3), "T  ");
    EXPECT_EQ(s.GetInt16(4), -32768);
    EXPECT_EQ(s.GetInt64(5), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(s.GetDouble(6), 1234.57);
    // Reading a scaled column as an integer applies the scale and rounds: 1234.57 gives 1235,
    // neither the raw 123457 nor the cut 1234.
    EXPECT_EQ(s.GetInt64(6), 1235);
    EXPECT_FLOAT_EQ(s.GetFloat(7), 0.5f);
    EXPECT_DOUBLE_EQ(s.GetDouble(8), 1e-300);
    EXPECT_EQ(s.GetTimestamp(9), Timestamp(2024, 2, 29, 23, 59, 59, 9999));
    Blob note = s.GetBlob(10);
    note.Open();
    EXPECT_EQ(note.TotalLength(), 6u);
    note.Close();
    for (int c = 1; c <= 10; ++c) EXPECT_FALSE(s.IsNull(c)) << "column " << c;

    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.GetInt32(1), 2);
    for (int c = 2; c <= 10; ++c) EXPECT_TRUE(s.IsNull(c)) << "column " << c;
    EXPECT_FALSE(s.Fetch());
    // Asking again after the last row is allowed and keeps answering false.
    EXPECT_FALSE(s.Fetch());
}

// One prepared INSERT run for rows whose values change kind, length and
// nullness from row to row (the message layout is reused while it fits):
// every row reads back as bound, and a text too long for its column is still
// refused by the engine, by characters and by bytes, without spoiling the
// rows after it.
TEST_F(FbClient, OneStatementManyRowsOfChangingShape) {
    const std::string euro = "\xE2\x82\xAC";
    std::string forty, fortyOne, fortyEuro, fortyOneEuro;
    // Both texts have 40 characters, but forty takes 40 bytes and fortyEuro 120, as the euro sign
    // has three bytes in UTF-8.
    for (int i = 0; i < 40; ++i) forty += char('a' + i % 26), fortyEuro += euro;
    fortyOne = forty + "z";
    // 41 euro signs are 123 bytes, which is less than the 160 bytes a UTF8 VARCHAR(40) may take.
    // Only a check by characters can refuse this text.
    fortyOneEuro = fortyEuro + euro;
    struct Row {
        int id;
        const std::string *txt; // null: NULL
        const char *fix;        // null: NULL
        bool refused;
    };
    const std::string shortText = "a";
    // Rows 3 and 5 have one character too many for TXT, row 6 one too many for FIX. Each refused
    // row is followed by an accepted one, which shows whether the statement still works. Row 7
    // puts a three-byte character into FIX, where it counts as one.
    const Row rows[] = {
        {1, &shortText, "T", false},
        {2, &forty, nullptr, false},
        {3, &fortyOne, "X", true},
        {4, &fortyEuro, "ABC", false},
        {5, &fortyOneEuro, "Y", true},
        {6, nullptr, "ABCD", true},
        {7, &shortText, "\xE2\x82\xAC", false},
        {8, nullptr, nullptr, false},
    };
    Transaction t(*attachment_);
    t.Start();
    Statement s(t);
    // Prepared once, outside the loop; every row below reuses it.
    s.Prepare("INSERT INTO VALUES_T (ID, TXT, FIX, AMOUNT, DAY_) VALUES (?, ?, ?, ?, ?)");
    for (const Row &r : rows) {
        s.SetInt32(1, r.id);
        r.txt ? s.SetString(2, *r.txt) : s.SetNull(2);
        r.fix ? s.SetString(3, r.fix) : s.SetNull(3);
        // The kind of parameter 4 alternates: row 1 binds the double 1.25, row 2 the integer 2,
        // both for the same NUMERIC column.
        if (r.id % 2)
            s.SetDouble(4, r.id + 0.25);
        else
            s.SetInt32(4, r.id);
        // The date is bound as text and converted by the engine: row 1 sends "2024-02-11". IDs
        // divisible by 3 bind null instead.
        if (r.id % 3)
            s.SetString(5, "2024-02-" + std::to_string(r.id + 10));
        else
            s.SetNull(5);
        if (r.refused)
            EXPECT_THROW(s.Execute(), SQLException) << "row " << r.id;
        else
            EXPECT_NO_THROW(s.Execute()) << "row " << r.id;
    }
    // Reads in the same transaction, which sees its own uncommitted rows.
    Statement read(t);
    // TRIM takes off the blanks that pad a CHAR(3), so "T" can be compared with the value that was
    // bound.
    read.Execute("SELECT ID, TXT, TRIM(FIX), AMOUNT, DAY_ FROM VALUES_T ORDER BY ID");
    for (const Row &r : rows) {
        if (r.refused) continue;
        ASSERT_TRUE(read.Fetch());
        EXPECT_EQ(read.GetInt32(1), r.id);
        EXPECT_EQ(read.IsNull(2), r.txt == nullptr) << "row " << r.id;
        if (r.txt) {
            EXPECT_EQ(read.GetString(2), *r.txt) << "row " << r.id;
        }
        EXPECT_EQ(read.IsNull(3), r.fix == nullptr) << "row " << r.id;
        if (r.fix) {
            EXPECT_EQ(read.GetString(3), r.fix) << "row " << r.id;
        }
        EXPECT_DOUBLE_EQ(read.GetDouble(4), r.id % 2 ? r.id + 0.25 : r.id) << "row " << r.id;
        EXPECT_EQ(read.IsNull(5), r.id % 3 == 0) << "row " << r.id;
        if (r.id % 3) {
            // A DATE column read as a timestamp has midnight as its time.
            EXPECT_EQ(read.GetTimestamp(5), Timestamp(2024, 2, r.id + 10, 0, 0, 0, 0)) << "row " << r.id;
        }
    }
    // Rows 1, 2, 4, 7 and 8 have been read; a further one would mean that a refused row was stored
    // after all.
    EXPECT_FALSE(read.Fetch());
    t.Rollback();
}

TEST_F(FbClient, BlobsTravelInPieces) {
    std::string bytes(200000, '\0');
    // 7919 is odd, so the pattern passes through all 256 byte values before it repeats.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 256);
    const std::string longText(100000, 'x');
    Transaction t(*attachment_);
    t.Start();
    {
        Blob blob(t);
        blob.Create();
        // 200000 bytes make 24 pieces of 8192 and a last one of 3392, which the min cuts to size.
        for (std::size_t at = 0; at < bytes.size(); at += 8192)
            blob.Write(bytes.data() + at, std::min<std::size_t>(8192, bytes.size() - at));
        // Closing completes the blob, so it comes before the id is bound to the INSERT.
        blob.Close();
        Statement s(t);
        s.Prepare("INSERT INTO VALUES_T (ID, RAW, NOTE) VALUES (1, ?, ?)");
        s.SetBlob(1, blob.Id());
        s.SetString(2, longText); // a text bound to a blob parameter becomes a blob
        s.Execute();
    }
    Statement s(t);
    s.Execute("SELECT RAW, NOTE FROM VALUES_T");
    ASSERT_TRUE(s.Fetch());
    for (int column = 1; column <= 2; ++column) {
        Blob blob = s.GetBlob(column);
        blob.Open();
        const std::string &expected = column == 1 ? bytes : longText;
        EXPECT_EQ(blob.TotalLength(), expected.size());
        std::string read;
        char piece[8192];
        // Read returns the number of bytes it delivered, which may be less than asked for, and 0
        // at the end; only that many are appended.
        for (std::size_t got; (got = blob.Read(piece, sizeof piece)) > 0;) {
            EXPECT_LE(got, sizeof piece);
            read.append(piece, got);
        }
        blob.Close();
        EXPECT_EQ(read, expected) << "column " << column;
    }
}

TEST_F(FbClient, ColumnLookupByNameThenAliasIgnoringCase) {
    Transaction t(*attachment_);
    t.Start();
    Statement s(t);
    // Column 1 is named TXT with the alias ID, and column 2 is named ID with the alias NUMERO, so
    // a lookup of "id" could match either. The table is empty: column data is available without a
    // row.
    s.Execute("SELECT TXT AS ID, ID AS NUMERO, SMALL FROM VALUES_T");
    EXPECT_EQ(s.ColumnName(1), "TXT");
    EXPECT_EQ(s.ColumnAlias(1), "ID");
    EXPECT_EQ(s.ColumnTable(1), "VALUES_T");
    EXPECT_EQ(s.ColumnNum("txt"), 1);
    EXPECT_EQ(s.ColumnNum("id"), 2); // the name ID of column 2 wins over the alias ID of column 1
    // No column has this name, so the alias is tried next, again ignoring case.
    EXPECT_EQ(s.ColumnNum("Numero"), 2);
    EXPECT_EQ(s.ColumnNum("SMALL"), 3);
    try {
        s.ColumnNum("missing");
        FAIL() << "no exception";
    } catch (const LogicException &e) {
        EXPECT_STREQ(e.what(), "Could not find matching column");
        EXPECT_EQ(e.Origin(), "Statement::ColumnNum");
    }
}

TEST_F(FbClient, StatementKindsAndProcedureOutputWithoutFetch) {
    Transaction t(*attachment_);
    t.Start();
    Statement s(t);
    struct Case {
        const char *sql;
        StatementType type;
    };
    const Case cases[] = {
        {"SELECT ID FROM VALUES_T", StatementType::Select},
        {"SELECT ID FROM VALUES_T FOR UPDATE", StatementType::SelectForUpdate},
        {"INSERT INTO VALUES_T (ID) VALUES (5)", StatementType::Insert},
        {"UPDATE VALUES_T SET SMALL = 1", StatementType::Update},
        {"DELETE FROM VALUES_T WHERE ID = 6", StatementType::Delete},
        {"CREATE TABLE OTHER_T (A INTEGER)", StatementType::DDL},
        {"EXECUTE PROCEDURE TWICE(21)", StatementType::ExecProcedure},
        {"EXECUTE BLOCK AS BEGIN END", StatementType::ExecProcedure},
    };
    for (const Case &c : cases) {
        // Only prepared, not executed: the type is known after compiling, and the CREATE, UPDATE
        // and DELETE have no effect. Each Prepare replaces the statement before it.
        s.Prepare(c.sql);
        EXPECT_EQ(s.Type(), c.type) << c.sql;
    }
    // A procedure called this way returns its single output row with the execution, so the value
    // is read without a Fetch. INSERT with RETURNING below behaves the same: 7 + 100 = 107.
    s.Execute("EXECUTE PROCEDURE TWICE(21)");
    EXPECT_EQ(s.GetInt32(1), 42);
    s.Execute("INSERT INTO VALUES_T (ID) VALUES (7) RETURNING ID + 100");
    EXPECT_EQ(s.GetInt32(1), 107);
}

TEST_F(FbClient, StatementTextBeyondSixtyFourKilobytes) {
    // Four literals of 30000 bytes joined into one text blob: 120 KB of
    // statement text, past the 64 KB the legacy interface accepts.
    std::string sql = "INSERT INTO VALUES_T (ID, NOTE) VALUES (1, CAST('' AS BLOB SUB_TYPE TEXT)";
    std::string expected;
    // The chain starts with an empty text cast to a blob, so each || gives a blob. Literals joined
    // as VARCHAR would pass the engine's limit of about 32 KB at the second piece.
    for (char c = 'a'; c <= 'd'; ++c) {
        sql += " || '" + std::string(30000, c) + "'";
        expected += std::string(30000, c);
    }
    sql += ")";
    // Makes sure that the text is really as long as the test needs before it is sent.
    ASSERT_GT(sql.size(), 120000u);
    Transaction t(*attachment_);
    t.Start();
    Statement s(t);
    s.Execute(sql);
    s.Execute("SELECT NOTE FROM VALUES_T WHERE ID = 1");
    ASSERT_TRUE(s.Fetch());
    Blob blob = s.GetBlob(1);
    blob.Open();
    std::string read;
    char piece[8192];
    for (std::size_t got; (got = blob.Read(piece, sizeof piece)) > 0;) read.append(piece, got);
    blob.Close();
    EXPECT_EQ(read, expected);
}

TEST_F(FbClient, MisuseRaisesLogicExceptions) {
    Transaction t(*attachment_);
    t.Start();
    Statement s(t);
    struct Case {
        const char *what;
        std::function<void()> call;
        std::string message;
    };
    // All cases share one statement, and each prepares or executes its own text first. The
    // exception is the first case, which needs a statement that was never prepared and so must
    // stay at the top.
    const Case cases[] = {
        {"execute before prepare", [&] { s.Execute(); }, "The statement is not prepared"},
        {"fetch without cursor",
         [&] {
             // The UPDATE succeeds even on the empty table, but opens no cursor, so the Fetch is
             // what fails.
             s.Execute("UPDATE VALUES_T SET SMALL = 1");
             s.Fetch();
         },
         "No cursor is open: the statement is not an executed SELECT"},
        {"unbound parameter",
         [&] {
             s.Prepare("SELECT ID FROM VALUES_T WHERE ID = ?");
             s.Execute();
         },
         "Parameter 1 is not bound"},
        {"parameter out of range",
         [&] {
             s.Prepare("SELECT ID FROM VALUES_T WHERE ID = ?");
             // The statement has a single parameter, so number 2 is refused when it is set, before
             // any execution.
             s.SetInt32(2, 1);
         },
         "Parameter number 2 out of range"},
        {"read before fetch",
         [&] {
             s.Execute("SELECT ID FROM VALUES_T");
             s.GetInt32(1);
         },
         "No row is current"},
        {"null read",
         [&] {
             s.Execute("SELECT CAST(NULL AS INTEGER) FROM RDB$DATABASE");
             s.Fetch();
             s.GetInt32(1);
         },
         "The value is null (column 1)"},
        {"text read of a number",
         [&] {
             s.Execute("SELECT 1 FROM RDB$DATABASE");
             s.Fetch();
             s.GetString(1);
         },
         "The column is not a text column (column 1)"},
        {"integer too wide",
         [&] {
             // 70000 is above 32767, the largest 16-bit value. The read must throw and not return
             // the low bits.
             s.Execute("SELECT CAST(70000 AS INTEGER) FROM RDB$DATABASE");
             s.Fetch();
             s.GetInt16(1);
         },
         "The value does not fit the requested integer type (column 1)"},
        {"text beyond a text parameter",
         [&] {
             s.Prepare("SELECT ID FROM VALUES_T WHERE TXT = ?");
             s.SetString(1, std::string(40000, 'a'));
             s.Execute();
         },
         "Parameter 1 holds 40000 bytes of text; at most 32765 fit a text parameter"},
        {"invalid timestamp", [] { Timestamp(2023, 2, 29); }, "Invalid date"},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const LogicException &e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
}

TEST_F(FbClient, EngineErrorsCarryCodeMessageAndOrigin) {
    Transaction t(*attachment_);
    t.Start();
    Statement s(t);
    // Not committed, yet the second INSERT collides with it, since both belong to the same
    // transaction.
    s.Execute("INSERT INTO VALUES_T (ID) VALUES (1)");
    try {
        s.Execute("INSERT INTO VALUES_T (ID) VALUES (1)");
        FAIL() << "no exception";
    } catch (const SQLException &e) {
        // The exception carries two numbers: the engine code, which decides the category one layer
        // up (this one gives DET_UNIQUE_KEY), and the older SQL code.
        EXPECT_EQ(e.EngineCode(), 335544665);
        EXPECT_EQ(e.SqlCode(), -803);
        EXPECT_EQ(e.Origin(), "Statement::Execute");
        // Searched for and not compared, as the engine adds details such as the constraint name to
        // the message.
        EXPECT_NE(std::string(e.what()).find("violation of PRIMARY or UNIQUE KEY constraint"), std::string::npos)
            << e.what();
    }
}

TEST_F(FbClient, TransactionStateAndDestructorRollback) {
    {
        Transaction t(*attachment_);
        EXPECT_FALSE(t.Started());
        EXPECT_THROW(t.Commit(), LogicException);
        t.Start();
        // The refused second Start leaves the first transaction running, so the INSERT below still
        // works.
        EXPECT_THROW(t.Start(), LogicException);
        // Declared after the transaction and so destroyed before it, which closes the statement
        // before the rollback.
        Statement s(t);
        s.Execute("INSERT INTO VALUES_T (ID) VALUES (1)");
    } // destroyed while started: rolled back
    Transaction t(*attachment_);
    t.Start();
    Statement s(t);
    s.Execute("SELECT COUNT(*) FROM VALUES_T");
    ASSERT_TRUE(s.Fetch());
    // COUNT always returns a row, so a zero here means that the INSERT above was undone and not
    // that nothing was read.
    EXPECT_EQ(s.GetInt32(1), 0);
}

TEST_F(FbClient, BackupThroughTheServiceManager) {
    // The service opens the database file by its path, so the fixture's own attachment lets go of
    // it first.
    attachment_->Disconnect();
    const std::string backup = db_.Folder() + "/copy.fbk";
    Service service("", testsupport::kTestUser, "");
    service.Connect();
    service.StartBackup(db_.Path(), backup);
    // StartBackup only sets the work going. Wait returns when it has ended, so the file must not
    // be looked at before.
    service.Wait();
    service.Disconnect();
    EXPECT_GT(std::filesystem::file_size(backup), 1000u);

    Service failing("", testsupport::kTestUser, "");
    failing.Connect();
    // The engine reports the failure from the start or while waiting,
    // depending on how quickly the backup gives up.
    try {
        failing.StartBackup(db_.Folder() + "/missing.fdb", db_.Folder() + "/missing.fbk");
        failing.Wait();
        FAIL() << "no exception";
    } catch (const SQLException &e) {
        EXPECT_EQ(e.EngineCode(), 335544344); // isc_io_error
    }
}

// The cache asked for is the one the database gets when the attachment
// opens it: the engine reports its pages back.
TEST_F(FbClient, CachePagesAskedAtTheFirstAttachment) {
    const std::string path = db_.Folder() + "/cache.fdb";
    // A temporary that is destroyed at the end of this line, so no attachment is left and the next
    // one is the first to open the database.
    Attachment(/*server*/ "", path, testsupport::kTestUser, "").Create("", false);
    Attachment large("", path, testsupport::kTestUser, "");
    // Set before Connect, because the cache size is part of the request that opens the database.
    large.SetCachePages(3000);
    large.Connect();
    Transaction transaction(large);
    transaction.Start();
    Statement pages(transaction);
    pages.Prepare("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE");
    pages.Execute();
    ASSERT_TRUE(pages.Fetch());
    EXPECT_EQ(pages.GetInt32(1), 3000);
}

// Folders named the way offices name them: accented letters, blanks, "&" and
// the euro sign. The database is created, attached again and backed up
// there, and the engine reports the path back as it was given. (Under the
// C locale too: the test command may run without LANG.)
TEST(FbClientPaths, FolderWithLettersOutsideAscii) {
    // Used for its folder only; the databases of this test are created in a subfolder.
    TestDatabase scratch;
    const std::string folder = scratch.Folder() + "/Società Rossi & C/Contabilità € 2024";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Tessiro.fdb";

    Attachment creator("", path, testsupport::kTestUser, "");
    creator.Create("UTF8", false);
    creator.Disconnect();

    Attachment attachment("", path, testsupport::kTestUser, "");
    attachment.Connect();
    {
        // The block ends the statement and the transaction before Disconnect, which needs both out
        // of the way.
        Transaction transaction(attachment);
        transaction.Start();
        Statement statement(transaction);
        statement.Execute("SELECT MON$DATABASE_NAME FROM MON$DATABASE");
        ASSERT_TRUE(statement.Fetch());
        // The comparison is byte for byte, so the path must pass to the engine and back without a
        // change of encoding.
        EXPECT_EQ(statement.GetString(1), path);
        statement.Close();
        transaction.Commit();
    }
    attachment.Disconnect();

    Service service("", testsupport::kTestUser, "");
    service.Connect();
    // The backup file has a blank and an accented letter in its own name too, so the service must
    // carry both paths intact.
    service.StartBackup(path, folder + "/copia è.fbk");
    service.Wait();
    service.Disconnect();
    EXPECT_GT(std::filesystem::file_size(folder + "/copia è.fbk"), 0u);
}
