// The command sqlite_to_mdb and the SQLite front end of the Jet writer: the
// files it writes are accepted by mdbtools' commands (mdb-tables, mdb-schema,
// mdb-count, mdb-export) and hold the SQLite values exactly; declared types
// and keys carry over; bad input is refused without leaving a file.
#include "MdbExactReader.h"
#include "RunProgram.h"
#include "TempFolder.h"

#include "tools/jet/JetText.h"
#include "tools/jet/SqliteToMdb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace {

using jettest::RunProgram;

// Runs the whole script in a new database. A failed ASSERT returns from this helper only, so the
// calling test carries on and its later checks fail as well.
void MakeSqlite(const std::string &path, const std::string &sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it; on success the pointer stays null and
    // the copy is empty.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // The result is checked last, so the database is closed even when the script fails.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// SQLite accepts any type name in a declaration, so Jet's own names can stand here for the
// converter to read. Currency is in ten-thousandths (1234567 is 123.4567) and dates are day
// numbers (45000.5 is noon on 2023-03-15). Customer 3 has nulls wherever they are allowed, and
// Vuota has neither rows nor key.
const char *kCustomers = R"(
CREATE TABLE Clienti(id Long PRIMARY KEY, Nome Text(50), Saldo Currency, Nato DateTime, Attivo Boolean,
                     Sconto Single, Note Memo);
INSERT INTO Clienti VALUES(1, 'Rossi & Figli S.r.l.', 1234567, 45000.5, 1, 12.5, 'Cliente storico');
INSERT INTO Clienti VALUES(2, 'L''Angolo del Caffè', -50, 45001.25, 0, NULL, 'riga uno
riga due');
INSERT INTO Clienti VALUES(3, NULL, NULL, NULL, 0, NULL, NULL);
CREATE TABLE Vuota(x Integer);
)";

TEST(JetWriterSqlite, MdbtoolsCommandsAcceptTheFile) {
    jettest::TempFolder dir;
    MakeSqlite(dir.File("in.sqlite"), kCustomers);
    const auto convert = RunProgram({SQLITE_TO_MDB, dir.File("in.sqlite"), dir.File("out.mdb")});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    // The empty table counts among the tables: Clienti gives all 3 rows and Vuota none.
    EXPECT_NE(convert.out.find("2 tables, 3 rows"), std::string::npos) << convert.out;
    const std::string mdb = dir.File("out.mdb");

    const auto tables = RunProgram({"mdb-tables", "-1", mdb});
    EXPECT_EQ(tables.exitCode, 0);
    EXPECT_EQ(tables.out, "Clienti\nVuota\n");

    const auto count = RunProgram({"mdb-count", mdb, "Clienti"});
    EXPECT_EQ(count.exitCode, 0);
    EXPECT_EQ(count.out, "3\n");
    EXPECT_EQ(RunProgram({"mdb-count", mdb, "Vuota"}).out, "0\n");

    const auto schema = RunProgram({"mdb-schema", mdb});
    EXPECT_EQ(schema.exitCode, 0);
    // Only these fragments are looked for, so the rest of what mdb-schema prints may vary. Each
    // one ties a column name to its type, and Text also to its declared length.
    for (const char *line : {"[id]\t\t\tLong Integer", "[Nome]\t\t\tText (50)", "[Saldo]\t\t\tCurrency",
                             "[Nato]\t\t\tDateTime", "[Attivo]\t\t\tBoolean NOT NULL", "[Sconto]\t\t\tSingle",
                             "[Note]\t\t\tMemo/Hyperlink (255)", "[x]\t\t\tInteger"})
        EXPECT_NE(schema.out.find(line), std::string::npos) << line;
    const auto postgres = RunProgram({"mdb-schema", mdb, "postgres"});
    EXPECT_EQ(postgres.exitCode, 0);
    // mdb-schema writes PostgreSQL names in lower case, hence clienti_pkey for the key of Clienti.
    EXPECT_NE(postgres.out.find(R"(ADD CONSTRAINT "clienti_pkey" PRIMARY KEY ("id"))"), std::string::npos);

    // The explicit -T format makes the expected dates independent of the default format of
    // mdb-export.
    const auto csv = RunProgram({"mdb-export", "-T", "%Y-%m-%d %H:%M:%S", mdb, "Clienti"});
    EXPECT_EQ(csv.exitCode, 0);
    // Currency comes out with four decimals, so -50 is -0.0050, and the day fraction .25 is
    // 06:00:00. Nulls are empty fields, while the Boolean of customer 3 still prints 0.
    EXPECT_EQ(csv.out, "id,Nome,Saldo,Nato,Attivo,Sconto,Note\n"
                       "1,\"Rossi & Figli S.r.l.\",123.4567,\"2023-03-15 12:00:00\",1,12.5,\"Cliente storico\"\n"
                       "2,\"L'Angolo del Caffè\",-0.0050,\"2023-03-16 06:00:00\",0,,\"riga uno\nriga due\"\n"
                       "3,,,,0,,\n");
}

TEST(JetWriterSqlite, ValuesKeysAndChosenKeysCarryOver) {
    jettest::TempFolder dir;
    // The key of Righe lists its columns in the opposite order to the table, so the two orders can
    // be told apart. Doubled quotes in the SQL stand for one quote in the table and column names.
    MakeSqlite(dir.File("in.sqlite"), std::string(kCustomers) + R"(
        CREATE TABLE Righe(idDoc Long, Riga Integer, Qta Double, PRIMARY KEY(Riga, idDoc));
        INSERT INTO Righe VALUES(7, 1, 2.5);
        CREATE TABLE "Nome ""strano"" 'x'"("Col ""a"" b" Text(5));
        INSERT INTO "Nome ""strano"" 'x'" VALUES('è');
    )");
    jet::ConvertOptions options;
    // Vuota declares no key in SQLite, so the index checked below can come only from this option.
    options.primaryKeys["Vuota"] = {"x"};
    const auto converted = jet::ConvertSqliteToMdb(dir.File("in.sqlite"), dir.File("out.mdb"), options);
    ASSERT_EQ(converted.size(), 4u);
    EXPECT_EQ(converted[0].name, "Clienti");
    EXPECT_EQ(converted[0].rows, 3u);

    const auto tables = jettest::ReadWithLibmdb(dir.File("out.mdb"));
    const auto &clienti = jettest::TableNamed(tables, "Clienti");
    ASSERT_EQ(clienti.rows.size(), 3u);
    const auto &r2 = clienti.rows[1];
    EXPECT_EQ(r2[0].integer, 2);
    EXPECT_EQ(r2[1].text, "L'Angolo del Caffè");
    // Amounts are read back as scaled integers, the same number SQLite held, not -0.005.
    EXPECT_EQ(r2[2].integer, -50);
    EXPECT_EQ(r2[3].real, 45001.25);
    EXPECT_EQ(r2[4].integer, 0);
    EXPECT_TRUE(r2[5].isNull);
    EXPECT_EQ(r2[6].text, "riga uno\nriga due");
    // 12.5 has an exact binary form, so the float can be compared without tolerance.
    EXPECT_EQ(clienti.rows[0][5].single, 12.5f);
    // Columns 0 and 4 are left out because the third customer has an id and a Boolean 0; the other
    // five were inserted as NULL.
    for (size_t c : {1, 2, 3, 5, 6}) EXPECT_TRUE(clienti.rows[2][c].isNull) << c;

    // at(0) throws if the index is missing, which fails the test instead of reading past the end
    // of an empty vector.
    EXPECT_EQ(clienti.indexes.at(0).columns, std::vector<std::string>{"id"});
    // The index must follow the order of the PRIMARY KEY clause, not the order in which the
    // columns are declared.
    EXPECT_EQ(jettest::TableNamed(tables, "Righe").indexes.at(0).columns, (std::vector<std::string>{"Riga", "idDoc"}));
    EXPECT_EQ(jettest::TableNamed(tables, "Vuota").indexes.at(0).columns, std::vector<std::string>{"x"});
    const auto &odd = jettest::TableNamed(tables, "Nome \"strano\" 'x'");
    EXPECT_EQ(odd.columns.at(0).name, "Col \"a\" b");
    EXPECT_EQ(odd.rows.at(0).at(0).text, "è");
}

// `sql` is run after a valid table has been created, `message` is a part that the error text must
// contain, and `what` labels the case in failure output.
struct BadInput {
    const char *what;
    const char *sql;
    const char *message;
};

// In the first case SQLite gives a column declared Memo numeric affinity, so '007' is stored as
// the number 7 and its zeros are lost; the converter must refuse it rather than write "7". Rows in
// the messages are counted from 1.
const BadInput kBadInputs[] = {
    {"memo turned into a number by SQLite", "CREATE TABLE t(m Memo); INSERT INTO t VALUES('007');",
     "table t, row 1, column m: holds the number 7 where a text belongs"},
    {"undeclared Jet type", "CREATE TABLE t(v VARCHAR(10));",
     "table t, column v: the declared type 'VARCHAR(10)' names no Jet type"},
    {"BLOB", "CREATE TABLE t(v Text(5)); INSERT INTO t VALUES(x'00');", "holds a BLOB"},
    {"Currency as a real", "CREATE TABLE t(v Currency); INSERT INTO t VALUES(1.5);",
     "column v: a Currency value must be an integer"},
    {"Boolean null", "CREATE TABLE t(v Boolean); INSERT INTO t VALUES(NULL);", "a Boolean cannot be null"},
    {"text too long", "CREATE TABLE t(v Text(3)); INSERT INTO t VALUES('abcd');",
     "the text has 4 characters, more than the 3 of the column"},
};

TEST(JetWriterSqlite, BadInputIsRefusedAndLeavesNoFile) {
    for (const BadInput &c : kBadInputs) {
        SCOPED_TRACE(c.what);
        jettest::TempFolder dir;
        // A good table with one row comes first in each database, so the missing output file shows
        // that one bad table refuses the whole conversion.
        MakeSqlite(dir.File("in.sqlite"), std::string("CREATE TABLE ok(id Long); INSERT INTO ok VALUES(1);") + c.sql);
        try {
            jet::ConvertSqliteToMdb(dir.File("in.sqlite"), dir.File("out.mdb"));
            // Reached only if nothing was thrown. An exception of another type is not caught here,
            // and GoogleTest reports it as a failure.
            ADD_FAILURE() << "no error";
        } catch (const jet::WriteError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // This check follows the catch, when the conversion has ended and anything it had begun to
        // write must be gone.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.mdb")));
    }
}

TEST(JetWriterSqlite, CommandReportsErrorsAndUsage) {
    jettest::TempFolder dir;
    // 256 is one more than the largest Byte, 255.
    MakeSqlite(dir.File("in.sqlite"), "CREATE TABLE t(v Byte); INSERT INTO t VALUES(256);");
    const auto bad = RunProgram({SQLITE_TO_MDB, dir.File("in.sqlite"), dir.File("out.mdb")});
    // Exit code 1 means that the conversion failed; wrong usage, checked below, gives 2.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "sqlite_to_mdb: table t, row 1, column v: 256 is outside the range of Byte\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.mdb")));
    // Two kinds of wrong usage: no output path, and a --primary-key value that is just "t".
    EXPECT_EQ(RunProgram({SQLITE_TO_MDB, dir.File("in.sqlite")}).exitCode, 2);
    EXPECT_EQ(RunProgram({SQLITE_TO_MDB, "--primary-key", "t", dir.File("in.sqlite"), dir.File("o.mdb")}).exitCode, 2);
    // The arguments are well formed here, so a source that does not exist counts as a failed
    // conversion, code 1, and not as wrong usage.
    const auto missing = RunProgram({SQLITE_TO_MDB, dir.File("none.sqlite"), dir.File("o.mdb")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot open the SQLite database"), std::string::npos) << missing.err;
}

} // namespace
