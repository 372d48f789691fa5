// The database object against real engines: explicit and own transactions,
// their state errors, statements with parameters, single values, statistics,
// error categories (embedded engine, a closed port, a Firebird server on
// loopback when the test script started one) and the backup.
#include "nvdb/Database.h"
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Exceptions.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

using namespace NVDB;
using testsupport::TestDatabase;

namespace {

// Drives the database object through the embedded engine and, in one connection test, through a
// server, checking results, visibility and error texts. Each fixture test runs this schema on its
// own TestDatabase and opens two attachments: main_ does the work, while other_ reads back what
// was committed. A count taken through other_ therefore shows whether main_ has really ended its
// transaction. The schema supplies the failures too: a negative QTY breaks the CHECK, an unknown
// PARENT_ID breaks the reference, and the name FORBIDDEN makes the procedure raise E_REFUSED. The
// connection tests use no fixture and build their databases themselves.
const char kSchema[] =
    "CREATE TABLE PARENT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), QTY INTEGER CHECK (QTY >= 0));\n"
    "CREATE TABLE CHILD (ID INTEGER NOT NULL PRIMARY KEY, PARENT_ID INTEGER REFERENCES PARENT (ID));\n"
    "CREATE TABLE STATS_LOG (N INTEGER NOT NULL, TABLE_NAME VARCHAR(63));\n"
    "CREATE SEQUENCE GEN_STATS_LOG;\n"
    "CREATE EXCEPTION E_REFUSED 'refused by the database';\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE SP_SET_STATISTICS_TABLE (TABLE_NAME VARCHAR(63)) AS\n"
    "BEGIN\n"
    "  IF (TABLE_NAME = 'FORBIDDEN') THEN EXCEPTION E_REFUSED;\n"
    "  INSERT INTO STATS_LOG (N, TABLE_NAME) VALUES (NEXT VALUE FOR GEN_STATS_LOG, :TABLE_NAME);\n"
    "END^\n"
    "SET TERM ; ^\n";

// Builds the parameter list in the order of the question marks in the SQL. Each function receives
// the Variant just appended and fills it in place, so the setter it calls decides the kind that is
// bound. The functions have all run before Params returns, so captured references only need to
// live that long.
boost::shared_ptr<ParametersImpl> Params(std::initializer_list<std::function<void(Variant &)>> fills) {
    boost::shared_ptr<ParametersImpl> params(new ParametersImpl);
    for (const auto &fill : fills) {
        params->emplace_back();
        fill(params->back());
    }
    return params;
}

class Database : public ::testing::Test {
protected:
    void SetUp() override {
        db_.RunScript(kSchema);
        main_ = Open();
        other_ = Open();
    }

    // Each call gives a separate attachment to the same file. The empty server name selects the
    // embedded engine. Creating the object does not connect it; that takes the explicit Connect.
    boost::shared_ptr<DatabaseBase> Open() {
        auto database = CreateDatabaseFirebird("", db_.Path(), testsupport::kTestUser, "pivra", "");
        database->Connect();
        return database;
    }

    // other_ never begins a transaction, so each count runs in one of its own and is not tied to
    // an earlier view of the data. The table name is pasted into the SQL, so pass a plain
    // identifier.
    int Count(const std::string &table) { return other_->ExecuteScalarInt("SELECT COUNT(*) FROM " + table); }

    // Declared before the two attachments, so it is destroyed after them: members go in reverse
    // order, and the database must outlive the objects connected to it.
    TestDatabase db_;
    boost::shared_ptr<DatabaseBase> main_;
    boost::shared_ptr<DatabaseBase> other_; // a second attachment: sees only committed rows
};

} // namespace

TEST_F(Database, ExplicitTransactionShowsRowsToOthersOnlyAfterCommit) {
    main_->BeginTransaction();
    main_->Execute("INSERT INTO PARENT (ID) VALUES (1)");
    // The same count is asked from both sides while the transaction is open: main_ sees its own
    // row, other_ must still see none.
    EXPECT_EQ(main_->ExecuteScalarInt("SELECT COUNT(*) FROM PARENT"), 1);
    EXPECT_EQ(Count("PARENT"), 0);
    main_->Commit();
    EXPECT_EQ(Count("PARENT"), 1);
}

TEST_F(Database, OwnTransactionCommitsWhenExecuteReturns) {
    // With no BeginTransaction, Execute has to start and commit a transaction itself; the count
    // through other_ would stay 0 if the commit were missing.
    main_->Execute("INSERT INTO PARENT (ID) VALUES (1)");
    EXPECT_EQ(Count("PARENT"), 1);
    // A failing statement in its own transaction leaves nothing behind.
    EXPECT_THROW(main_->Execute("INSERT INTO PARENT (ID, QTY) VALUES (2, -1)"), CDataErrorException);
    EXPECT_EQ(Count("PARENT"), 1);
    main_->Disconnect(); // no transaction left open
    EXPECT_FALSE(main_->IsConnected());
}

TEST_F(Database, RollbackDiscardsAndANewTransactionStartsFresh) {
    main_->BeginTransaction();
    main_->Execute("INSERT INTO PARENT (ID) VALUES (1)");
    main_->Rollback();
    main_->BeginTransaction();
    EXPECT_EQ(main_->ExecuteScalarInt("SELECT COUNT(*) FROM PARENT"), 0);
    // ID 1 can be inserted again only because the rollback removed the first row; otherwise the
    // primary key would refuse it.
    main_->Execute("INSERT INTO PARENT (ID) VALUES (1)");
    main_->Commit();
    EXPECT_EQ(Count("PARENT"), 1);
}

// Without the transaction's undo log the same outcomes: a rollback leaves
// nothing, a refused statement undoes itself alone.
TEST_F(Database, RollbackWithoutUndoLogDiscardsAndAFailedStatementStillUndoesItself) {
    // Set before BeginTransaction, because Firebird takes the choice of keeping an undo log as an
    // option at the start of a transaction.
    main_->SetRollbackWithoutUndo(true);
    main_->BeginTransaction();
    // Fifty separate statements, so the rollback has to remove the work of many statements and not
    // just the last one.
    for (int id = 1; id <= 50; ++id) main_->Execute("INSERT INTO PARENT (ID) VALUES (" + std::to_string(id) + ")");
    main_->Rollback();
    EXPECT_EQ(Count("PARENT"), 0);
    main_->BeginTransaction();
    // The count through other_ could not show rows left behind uncommitted, so the next
    // transaction of main_ counts as well.
    EXPECT_EQ(main_->ExecuteScalarInt("SELECT COUNT(*) FROM PARENT"), 0);
    main_->Execute("INSERT INTO PARENT (ID) VALUES (1)");
    EXPECT_THROW(main_->Execute("INSERT INTO PARENT (ID, QTY) VALUES (2, -1)"), std::exception); // the CHECK
    main_->Execute("INSERT INTO PARENT (ID) VALUES (3)");
    main_->Commit();
    // Row 2 was refused and its neighbours stayed, hence "1 3". The inner SELECT does the sorting,
    // as LIST itself has no ordering clause here.
    EXPECT_EQ(other_->ExecuteScalarString("SELECT LIST(ID, ' ') FROM (SELECT ID FROM PARENT ORDER BY ID)"), "1 3");
}

TEST_F(Database, FailedStatementLeavesTheExplicitTransactionPending) {
    main_->BeginTransaction();
    main_->Execute("INSERT INTO PARENT (ID) VALUES (1)");
    // The duplicate key undoes this statement alone. The transaction still holds row 1, accepts
    // row 2 and commits both, which gives the count of 2.
    EXPECT_THROW(main_->Execute("INSERT INTO PARENT (ID) VALUES (1)"), CDataErrorException);
    main_->Execute("INSERT INTO PARENT (ID) VALUES (2)");
    main_->Commit();
    EXPECT_EQ(Count("PARENT"), 2);
}

TEST_F(Database, TransactionStateErrors) {
    struct Case {
        const char *what;
        std::function<void()> calls;
        const char *message;
    };
    // The cases run in this order on one attachment and hand the transaction state on. "begin
    // twice" leaves its first transaction open, and "commit twice" needs exactly that one for its
    // first Commit. Moving, removing or inserting a case can change which message the following
    // ones get.
    const Case cases[] = {
        {"commit without begin", [&] { main_->Commit(); }, "No pending transaction to commit"},
        {"rollback without begin", [&] { main_->Rollback(); }, "No pending transaction to rollback"},
        {"begin twice",
         [&] {
             main_->BeginTransaction();
             // This second call throws. The transaction begun on the line before stays pending.
             main_->BeginTransaction();
         },
         "A transaction is already started"},
        {"commit twice",
         [&] {
             main_->Commit(); // ends the transaction begun by the case above
             main_->Commit();
         },
         "No pending transaction to commit"},
        {"rollback after commit",
         [&] {
             main_->BeginTransaction();
             main_->Commit();
             main_->Rollback();
         },
         "No pending transaction to rollback"},
    };
    for (const Case &c : cases) {
        try {
            c.calls();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const std::logic_error &e) {
            // The whole text is compared, so changing a message means changing this table. An
            // exception of another type is not caught here and ends the test before the remaining
            // cases.
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

TEST_F(Database, ParametersBindByKindIncludingNull) {
    main_->Execute("INSERT INTO PARENT (ID, NAME, QTY) VALUES (?, ?, ?)",
                   Params({[](Variant &v) { v.SetLong(1); }, [](Variant &v) { v.SetString("d'Amico \xE2\x82\xAC"); },
                           [](Variant &v) { v.SetNull(); }}));
    main_->Execute("INSERT INTO PARENT (ID, NAME, QTY) VALUES (?, ?, ?)",
                   Params({[](Variant &v) { v.SetLargeInt(2); }, [](Variant &v) { v.SetString(""); },
                           [](Variant &v) { v.SetShort(7); }}));
    EXPECT_EQ(
        main_->ExecuteScalarString("SELECT NAME FROM PARENT WHERE ID = ?", Params({[](Variant &v) { v.SetLong(1); }})),
        "d'Amico \xE2\x82\xAC");
    // Asked in SQL because a string read cannot answer it: ExecuteScalarString gives "" for a NULL
    // and for an empty text alike, as the reads of QTY in row 1 and NAME in row 2 show.
    EXPECT_EQ(main_->ExecuteScalarInt("SELECT COUNT(*) FROM PARENT WHERE QTY IS NULL"), 1);
    EXPECT_EQ(main_->ExecuteScalarString("SELECT QTY FROM PARENT WHERE ID = 1"), "");
    EXPECT_EQ(main_->ExecuteScalarString("SELECT QTY FROM PARENT WHERE ID = 2"), "7");
    EXPECT_EQ(main_->ExecuteScalarString("SELECT NAME FROM PARENT WHERE ID = 2"), "");

    // The last argument counts ten-thousandths of a second, so 1234 must come back as .1234.
    const Timestamp when(2023, 12, 31, 23, 59, 58, 1234);
    auto stamp = Params({[&](Variant &v) { v.SetTimestamp(when); }, [](Variant &v) { v.SetDouble(2.5); },
                         [](Variant &v) { v.SetFloat(0.25f); }});
    // The casts give each parameter a type, which the engine cannot infer from a bare question
    // mark in a select list. 2.5 and 0.25 are exact in binary, so the long decimal texts contain
    // only zeros after the value and no rounding noise.
    EXPECT_EQ(main_->ExecuteScalarString("SELECT CAST(CAST(? AS TIMESTAMP) AS VARCHAR(30)) || ' ' || "
                                         "CAST(? AS DOUBLE PRECISION) || ' ' || CAST(? AS FLOAT) FROM RDB$DATABASE",
                                         stamp),
              "2023-12-31 23:59:58.1234 2.500000000000000 0.25000000");
}

// The same statement with parameters, once per row in the explicit
// transaction (kept compiled between rows), interleaved with another one,
// through a refused row, a rollback and the next transaction.
TEST_F(Database, RepeatedStatementAcrossRowsAndTransactions) {
    const char insert[] = "INSERT INTO PARENT (ID, QTY) VALUES (?, ?)";
    const char update[] = "UPDATE PARENT SET NAME = ? WHERE ID = ?";
    // Captures by value, so each setter carries its own copy of id and qty.
    auto row = [](long id, long qty) {
        return Params({[=](Variant &v) { v.SetLong(id); }, [=](Variant &v) { v.SetLong(qty); }});
    };
    main_->BeginTransaction();
    main_->Execute(insert, row(1, 10));
    main_->Execute(insert, row(2, 20));
    // Discards rows 1 and 2, so the loop below can use these IDs again. It also ends the
    // transaction in which the INSERT was first run, and the same text must still work in the next
    // one.
    main_->Rollback();
    main_->BeginTransaction();
    for (long id = 1; id <= 4; ++id) {
        main_->Execute(insert, row(id, id));
        main_->Execute(update, Params({[=](Variant &v) { v.SetString("n" + std::to_string(id)); },
                                       [=](Variant &v) { v.SetLong(id); }}));
    }
    EXPECT_THROW(main_->Execute(insert, row(5, -1)), std::exception); // the CHECK refuses it
    // The refused row 5 must not spoil the statement or the transaction. Rows 6 and 7 get no
    // UPDATE, so their NAME stays NULL.
    main_->Execute(insert, row(6, 6));
    main_->Commit();
    main_->BeginTransaction();
    main_->Execute(insert, row(7, 7));
    main_->Commit();
    // Rows 1 to 4, 6 and 7 make six; the rolled back rows and the refused row 5 do not count.
    EXPECT_EQ(Count("PARENT"), 6);
    // COALESCE is needed because joining a NULL with || gives NULL, and LIST skips nulls: without
    // it rows 6 and 7 would be missing from the text. With it they read "6:-:6" and "7:-:7".
    EXPECT_EQ(other_->ExecuteScalarString("SELECT LIST(ID || ':' || COALESCE(NAME, '-') || ':' || QTY, ' ') FROM "
                                          "(SELECT * FROM PARENT ORDER BY ID)"),
              "1:n1:1 2:n2:2 3:n3:3 4:n4:4 6:-:6 7:-:7");
}

TEST_F(Database, BlobParameterIsWrittenAndBound) {
    std::string bytes(20000, '\0');
    // 7 and 256 have no common factor, so the pattern runs through all 256 byte values, zero
    // included. A value cut at a zero byte or converted as text would not compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    EXPECT_EQ(main_->ExecuteScalarString(
                  "SELECT CAST(? AS BLOB SUB_TYPE BINARY) FROM RDB$DATABASE",
                  Params({[&](Variant &v) { v.SetBlob(bytes.data(), static_cast<unsigned>(bytes.size())); }})),
              bytes);
}

TEST_F(Database, ScalarReads) {
    // 4294967297 is 2 to the power of 32 plus 1. The scalar read keeps the low 32 bits and gives 1
    // without raising an error.
    EXPECT_EQ(main_->ExecuteScalarInt("SELECT CAST(4294967297 AS BIGINT) FROM RDB$DATABASE"), 1);
    EXPECT_EQ(main_->ExecuteScalarInt("SELECT -5 FROM RDB$DATABASE"), -5);
    // A null read as a string gives an empty string, while the same null read as an integer throws
    // at the end of this test.
    EXPECT_EQ(main_->ExecuteScalarString("SELECT CAST(NULL AS VARCHAR(5)) FROM RDB$DATABASE"), "");
    EXPECT_EQ(main_->ExecuteScalarString("SELECT CAST('long text' AS BLOB SUB_TYPE TEXT) FROM RDB$DATABASE"),
              "long text");
    // SUSPEND makes the block return a row, so it can be read like a SELECT.
    EXPECT_EQ(main_->ExecuteScalarInt("EXECUTE BLOCK RETURNS (X INTEGER) AS BEGIN X = 12; SUSPEND; END"), 12);
    // No row and a null value are errors, not a made-up number.
    EXPECT_THROW(main_->ExecuteScalarInt("SELECT ID FROM PARENT"), fb::LogicException);
    // Both cases raise the client layer's fb::LogicException directly and not CDataErrorException,
    // so a caller catching only the latter would miss them.
    EXPECT_THROW(main_->ExecuteScalarInt("SELECT CAST(NULL AS INTEGER) FROM RDB$DATABASE"), fb::LogicException);
}

TEST_F(Database, CreateRecordsetRejectsUnknownKinds) {
    try {
        // The cast passes a number that CreateRecordset must refuse by throwing, not by returning
        // an empty recordset.
        main_->CreateRecordset(static_cast<RecordsetType>(5));
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Unhandled recordset type");
    }
}

TEST_F(Database, TablesStatisticsCallTheProcedureInOrder) {
    main_->SetTablesStatistics({"PARENT", "CHILD", "STATS_LOG"});
    EXPECT_EQ(Count("STATS_LOG"), 3);
    // N is drawn from the sequence at each call of the procedure, so sorting by N gives back the
    // order of the calls.
    EXPECT_EQ(other_->ExecuteScalarString("SELECT LIST(TABLE_NAME, ',') FROM "
                                          "(SELECT TABLE_NAME FROM STATS_LOG ORDER BY N)"),
              "PARENT,CHILD,STATS_LOG");
    try {
        // CHILD is logged before FORBIDDEN raises the exception. Both calls share one transaction,
        // so the CHILD row goes as well and the count below stays at 3.
        main_->SetTablesStatistics({"CHILD", "FORBIDDEN"});
        FAIL() << "no exception";
    } catch (const CDataErrorException &e) {
        EXPECT_EQ(e.GetErrorType(), DET_USER_EXCEPTION);
        EXPECT_NE(std::string(e.what()).find("refused by the database"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Count("STATS_LOG"), 3); // the own transaction was dropped
}

TEST_F(Database, UpdateIndexStatisticsRecomputesSelectivity) {
    // The primary key is the only unique index on PARENT, so one row is found. The cast to four
    // decimals gives a text that can be compared exactly.
    auto selectivity = [&] {
        return other_->ExecuteScalarString("SELECT CAST(RDB$STATISTICS AS NUMERIC(9,4)) FROM RDB$INDICES "
                                           "WHERE RDB$RELATION_NAME = 'PARENT' AND RDB$UNIQUE_FLAG = 1");
    };
    const std::string before = selectivity();
    // Inserts eight rows with IDs 0 to 7. Inserting does not refresh the stored statistic; that
    // takes UpdateIndexStatistics below.
    main_->Execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 8) DO BEGIN "
                   "INSERT INTO PARENT (ID) VALUES (:I); I = I + 1; END END");
    main_->UpdateIndexStatistics();
    // Selectivity is one divided by the number of distinct keys: 1 / 8 = 0.1250.
    EXPECT_EQ(selectivity(), "0.1250") << "before: " << before;
}

TEST_F(Database, EngineErrorCategories) {
    // This row is needed twice: it makes the first case a duplicate, and it gives the UPDATE
    // something to change. On an empty table the UPDATE would touch no row and the CHECK would
    // never be tested.
    main_->Execute("INSERT INTO PARENT (ID) VALUES (1)");
    struct Case {
        const char *sql;
        DataErrorType type;
        std::string origin;
    };
    // The first four statements compile and fail when they run. The unknown table is found while
    // compiling, so its origin is Statement::Prepare.
    const Case cases[] = {
        {"INSERT INTO PARENT (ID) VALUES (1)", DET_UNIQUE_KEY, "Statement::Execute"},
        {"INSERT INTO CHILD (ID, PARENT_ID) VALUES (1, 99)", DET_FOREIGN_KEY, "Statement::Execute"},
        {"UPDATE PARENT SET QTY = -1", DET_CHECK_CONSTRAINT, "Statement::Execute"},
        {"EXECUTE PROCEDURE SP_SET_STATISTICS_TABLE('FORBIDDEN')", DET_USER_EXCEPTION, "Statement::Execute"},
        {"SELECT * FROM NO_SUCH_TABLE", DET_OTHER, "Statement::Prepare"},
    };
    for (const Case &c : cases) {
        try {
            main_->Execute(c.sql);
            ADD_FAILURE() << c.sql << ": no exception";
        } catch (const CDataErrorException &e) {
            EXPECT_EQ(e.GetErrorType(), c.type) << c.sql << "\n" << e.what();
            const std::string text = e.what();
            const std::string tail = "\n\nORIGIN: " + c.origin;
            // Must come first: with a text shorter than the tail, the unsigned subtraction below
            // would wrap and substr would throw.
            ASSERT_GE(text.size(), tail.size());
            // The origin has to be the very end of the text, so no additional info may follow it.
            EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << c.sql;
        }
    }
}

TEST(DatabaseConnect, UnreachableServerAndMissingFileAreCategorised) {
    const std::string password = "Zq7-secret-pw";
    struct Case {
        const char *what;
        std::string server;
        std::string database;
        DataErrorType type;
    };
    TestDatabase db;
    // The first case names a database that exists, so only the port can be the cause. The second
    // has no server name, so the embedded engine itself looks for the file and reports an I/O
    // error.
    const Case cases[] = {
        // Port 1 on loopback: nothing listens there.
        {"closed port", "127.0.0.1/1", db.Path(), DET_CONNECTION},
        {"missing file", "", db.Folder() + "/missing.fdb", DET_IO},
    };
    for (const Case &c : cases) {
        // Outside the try block: creating the object must succeed even for a target that cannot be
        // reached, and only Connect may fail.
        auto database = CreateDatabaseFirebird(c.server, c.database, "NORVALE", password, "");
        try {
            database->Connect();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CDataErrorException &e) {
            EXPECT_EQ(e.GetErrorType(), c.type) << c.what << "\n" << e.what();
            // The password must not appear anywhere in the error text.
            EXPECT_EQ(std::string(e.what()).find(password), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("\n\nORIGIN: Attachment::Connect"), std::string::npos) << e.what();
        }
        // A failed Connect must leave the object in the unconnected state.
        EXPECT_FALSE(database->IsConnected());
    }
}

// Needs the Firebird server that scripts/test.sh starts on loopback; it
// passes the server's address and a user through the environment.
TEST(DatabaseConnect, WrongPasswordOnServerGivesLoginError) {
    const char *host = std::getenv("NVDB_TEST_FB_HOST");
    const char *port = std::getenv("NVDB_TEST_FB_PORT");
    const char *user = std::getenv("NVDB_TEST_FB_USER");
    const char *password = std::getenv("NVDB_TEST_FB_PASSWORD");
    const char *data = std::getenv("NVDB_TEST_FB_DATA");
    if (!host || !port || !user || !password || !data)
        GTEST_SKIP() << "No Firebird server to test against: set NVDB_TEST_FB_HOST, NVDB_TEST_FB_PORT, "
                        "NVDB_TEST_FB_USER, NVDB_TEST_FB_PASSWORD and NVDB_TEST_FB_DATA (scripts/test.sh "
                        "starts a server on loopback and sets them)";
    const std::string server = std::string(host) + "/" + port;
    // The server runs as the same account: its data folder is ours to use.
    const std::string path = std::string(data) + "/login-" + std::to_string(getpid()) + ".fdb";
    // Creates the database through the server with the lower layer, then disconnects, so the two
    // logins below start without an open attachment.
    fb::Attachment creator(server, path, user, password);
    creator.Create("UTF8");
    creator.Disconnect();

    auto good = CreateDatabaseFirebird(server, path, user, password, "");
    // The right password goes first. Once it has worked, server, path and user are known to be
    // good, and the failure below can only come from the password.
    good->Connect();
    EXPECT_TRUE(good->IsConnected());
    // The names are compared exactly, so the environment must give the user in the spelling the
    // engine reports.
    EXPECT_EQ(good->ExecuteScalarString("SELECT CURRENT_USER FROM RDB$DATABASE"), user);
    good->Disconnect();

    const std::string wrong = std::string(password) + "-Wrong7";
    auto bad = CreateDatabaseFirebird(server, path, user, wrong, "");
    try {
        bad->Connect();
        FAIL() << "no exception";
    } catch (const CDataErrorException &e) {
        EXPECT_EQ(e.GetErrorType(), DET_LOGIN) << e.what();
        EXPECT_EQ(std::string(e.what()).find(wrong), std::string::npos) << e.what();
        // The wrong password begins with the right one, so this search would also find a text that
        // quotes only the first part.
        EXPECT_EQ(std::string(e.what()).find(password), std::string::npos) << e.what();
    }

    // Dropping needs a live connection, hence the new attachment; it removes the file from the
    // server's data folder.
    fb::Attachment dropper(server, path, user, password);
    dropper.Connect();
    dropper.Drop();
}

TEST_F(Database, BackupWritesAFile) {
    // Committed by Execute itself, so the row is there for the backup, which runs while main_
    // stays connected.
    main_->Execute("INSERT INTO PARENT (ID, NAME) VALUES (1, 'kept')");
    const std::string file = db_.Folder() + "/backup.fbk";
    main_->Backup(file);
    // file_size throws when the file does not exist, so this line checks for its presence as well
    // as its size.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}
