// Inserts the same rows into 11-column and 41-column tables, in one
// transaction per loop: through a plain prepared INSERT loop of the Firebird
// client layer, and through AddNew, field assignments and Update of a
// forward-only read-write recordset, as the importer does (each path on an
// attachment of its own to the same database). Each path runs
// twice, in the order plain, recordset, recordset, plain, so that the growth
// of the database file weighs on both alike. Prints rows per
// second for both and their ratio (recordset / plain), by wall-clock time
// and by the process's user CPU time (the embedded engine runs inside the
// process; user time leaves out the disk waits and the kernel's work of the
// commits, and other programs sharing the machine).
//
// With `append` the recordset is of the append kind (FO_AP: its rows go in
// through one looping store request) instead.
//
// Usage: bench_recordset_insert [rows] [append]   (default 100000)
#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <boost/make_shared.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace NVDB;

namespace {

// One list of columns per width drives everything here: the CREATE TABLE text, the markers of the
// plain INSERT, the field names of the recordset, and the Kind by which each loop picks the value
// and its type. main creates the tables of both widths in one script, then runs four timed loops
// per width, each into an empty table of its own. Both loops take texts and numbers from the same
// Values by row and column, so they write the same data. Afterwards the rows in the recordset
// tables are counted and the two runs of each path are summed for the printed rates.
enum class Kind { Id, Text, Integer, Short, Real, Stamp, Flag };

struct ColumnPattern {
    const char *name;
    const char *type;
    Kind kind;
};

// Ten columns after the identifier, repeated for the wider table.
const ColumnPattern kPattern[] = {
    {"CODICE", "VARCHAR(60)", Kind::Text},    {"DESCRIZIONE", "VARCHAR(80)", Kind::Text},
    {"ALIQUOTA", "NUMERIC(5,2)", Kind::Real}, {"QUANTITA", "DOUBLE PRECISION", Kind::Real},
    {"DATA_DOC", "TIMESTAMP", Kind::Stamp},   {"ATTIVO", "CHAR(1)", Kind::Flag},
    {"NOTE", "VARCHAR(200)", Kind::Text},     {"ID_CATEGORIA", "INTEGER", Kind::Integer},
    {"PREZZO", "NUMERIC(15,4)", Kind::Real},  {"TIPO", "SMALLINT", Kind::Short},
};

struct Column {
    std::string name;
    std::string type;
    Kind kind;
};

// The identifier comes first, then the ten patterns repeat until the width is reached. From the
// second round on a number keeps the names unique within the table: width 11 has CODICE alone,
// width 41 has CODICE, CODICE_1, CODICE_2 and CODICE_3.
std::vector<Column> Columns(int width) {
    std::vector<Column> columns{{"ID", "INTEGER NOT NULL PRIMARY KEY", Kind::Id}};
    // The size already counts ID, so width 41 takes i from 0 to 39, which is four full rounds of
    // the pattern.
    for (int i = 0; static_cast<int>(columns.size()) < width; ++i) {
        const ColumnPattern &p = kPattern[i % 10];
        const int round = i / 10;
        columns.push_back({round == 0 ? p.name : p.name + std::string("_") + std::to_string(round), p.type, p.kind});
    }
    return columns;
}

// Each statement ends with a semicolon and a line break, so main can join the results into a
// single script.
std::string CreateTable(const std::string &table, const std::vector<Column> &columns) {
    std::string sql = "CREATE TABLE " + table + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i].name + " " + columns[i].type;
    return sql + ");\n";
}

// The values of one row, shared by both loops.
struct Values {
    std::vector<std::string> texts;
    Timestamp stamp{2024, 3, 15, 10, 30, 0, 0};

    // The texts are built once, outside the timed loops. The longest number is 63 * 7919 = 498897,
    // which makes 35 characters (38 bytes in UTF-8) and fits the narrowest text column, of 60. The
    // two accented or special characters make the text more than plain ASCII.
    Values() {
        for (int i = 0; i < 64; ++i)
            texts.push_back("Articolo n. " + std::to_string(i * 7919) + " - perch\xC3\xA9 l'IVA \xE2\x82\xAC");
    }
    // Neighbouring rows and columns get different texts, and the same row and column gives the
    // same one in both loops: row 1, column 1 takes texts[2], row 64, column 1 wraps round to
    // texts[1].
    const std::string &Text(long row, std::size_t column) const { return texts[(row + column) % texts.size()]; }
    // The result lies between 0.00 and 99.99, so it fits NUMERIC(5,2) as well as the wider
    // columns. Row 1000, column 3 gives 31003, then 1003 after the modulo, then 10.03.
    static double Real(long row, std::size_t column) { return static_cast<double>((row * 31 + column) % 10000) / 100; }
};

// Wall-clock and user CPU seconds since construction.
class Stopwatch {
public:
    Stopwatch() : m_wall(std::chrono::steady_clock::now()), m_cpu(CpuNow()) {}
    struct Lap {
        double wall;
        double cpu;
    };
    Lap Elapsed() const {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count(), CpuNow() - m_cpu};
    }

private:
    // RUSAGE_SELF adds up all threads of the process, so work the engine does on threads of its
    // own is counted too.
    static double CpuNow() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
    }
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

// Prepares the INSERT once, then sets every marker again and executes for each row. The time
// returned runs from before the start of the transaction to after its commit, as in RecordsetLoop,
// so the two laps can be compared.
Stopwatch::Lap PlainLoop(fb::Attachment &attachment, const std::string &table, const std::vector<Column> &columns,
                         long rows, const Values &values) {
    std::string names, markers;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + columns[i].name;
        markers += i ? ", ?" : "?";
    }
    // The lists of names and markers are complete before the clock starts.
    const Stopwatch watch;
    fb::Transaction transaction(attachment);
    transaction.Start();
    {
        // The inner block destroys the statement before the transaction it was made on commits.
        fb::Statement insert(transaction);
        insert.Prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")");
        // The same moment as Values::stamp, in the type the client layer takes; built once because
        // it doesn't change from row to row.
        const fb::Timestamp stamp(2024, 3, 15, 10, 30, 0, 0);
        for (long row = 1; row <= rows; ++row) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // Markers count from 1, columns from 0: ID is marker 1.
                const int marker = static_cast<int>(c + 1);
                switch (columns[c].kind) {
                case Kind::Id:
                    insert.SetInt32(marker, static_cast<std::int32_t>(row));
                    break;
                case Kind::Text:
                    insert.SetString(marker, values.Text(row, c));
                    break;
                case Kind::Integer:
                    insert.SetInt32(marker, static_cast<std::int32_t>(row % 1000));
                    break;
                case Kind::Short:
                    insert.SetInt16(marker, static_cast<std::int16_t>(row % 7));
                    break;
                case Kind::Real:
                    insert.SetDouble(marker, Values::Real(row, c));
                    break;
                case Kind::Stamp:
                    insert.SetTimestamp(marker, stamp);
                    break;
                case Kind::Flag:
                    // Odd rows are \"T\", even ones \"F\", as text for the CHAR(1) column; the
                    // recordset loop assigns a bool by the same parity.
                    insert.SetString(marker, row % 2 ? "T" : "F");
                    break;
                }
            }
            insert.Execute();
        }
    }
    transaction.Commit();
    return watch.Elapsed();
}

// Writes the rows PlainLoop writes, through the recordset. Opening and closing it fall inside the
// measured time, as the prepare does in the other loop.
Stopwatch::Lap RecordsetLoop(DatabaseBase &db, RecordsetType kind, const std::string &table,
                             const std::vector<Column> &columns, long rows, const Values &values) {
    const Stopwatch watch;
    db.BeginTransaction();
    boost::shared_ptr<RecordsetBase> rs = db.CreateRecordset(kind);
    // The table is still empty here, so the query brings no rows; selecting all columns is what
    // lets Field find each of them by name below.
    rs->Open("SELECT * FROM " + table, table, "ID");
    for (long row = 1; row <= rows; ++row) {
        rs->AddNew();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The field is looked up by name for every value of every row, so the lookup is part
            // of what is measured. The reference makes the assignments below write into the
            // recordset's own field.
            Variant &field = rs->Field(columns[c].name.c_str());
            switch (columns[c].kind) {
            case Kind::Id:
                field = row;
                break;
            case Kind::Text:
                field = values.Text(row, c);
                break;
            case Kind::Integer:
                field = row % 1000;
                break;
            case Kind::Short:
                // Without the cast the expression would be a long, and the Variant would be given
                // that type instead of a short.
                field = static_cast<short>(row % 7);
                break;
            case Kind::Real:
                field = Values::Real(row, c);
                break;
            case Kind::Stamp:
                field = values.stamp;
                break;
            case Kind::Flag:
                field = row % 2 != 0;
                break;
            }
        }
        rs->Update();
    }
    rs->Close();
    db.Commit();
    return watch.Elapsed();
}

} // namespace

int main(int argc, char **argv) {
    const long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    // Only the exact word append selects FO_AP; any other second argument leaves FO_RW. The number
    // of rows has to be given first.
    const RecordsetType kind = argc > 2 && std::string(argv[2]) == "append" ? FO_AP : FO_RW;
    try {
        testsupport::TestDatabase testDb("bench.fdb");
        const int widths[] = {11, 41};
        std::string schema;
        for (int width : widths) {
            const std::vector<Column> columns = Columns(width);
            // Four tables per width, such as PLAIN_11_1, RS_11_1, PLAIN_11_2 and RS_11_2, so that
            // no run writes into a table another has filled.
            for (const char *run : {"_1", "_2"}) {
                schema += CreateTable("PLAIN_" + std::to_string(width) + run, columns);
                schema += CreateTable("RS_" + std::to_string(width) + run, columns);
            }
        }
        testDb.RunScript(schema);

        const boost::shared_ptr<DatabaseBase> database =
            CreateDatabaseFirebird("", testDb.Path(), testsupport::kTestUser, "", "");
        DatabaseBase &db = *database;
        db.Connect();
        const std::unique_ptr<fb::Attachment> plain = testDb.Attach();
        const Values values;
        std::printf("%-8s %10s | %12s %12s %6s | %12s %12s %6s\n", "columns", "rows", "plain/s", "recordset/s", "ratio",
                    "plain/user-s", "rs/user-s", "ratio");
        for (int width : widths) {
            const std::vector<Column> columns = Columns(width);
            const std::string w = std::to_string(width);
            const Stopwatch::Lap plain1 = PlainLoop(*plain, "PLAIN_" + w + "_1", columns, rows, values);
            const Stopwatch::Lap rs1 = RecordsetLoop(db, kind, "RS_" + w + "_1", columns, rows, values);
            const Stopwatch::Lap rs2 = RecordsetLoop(db, kind, "RS_" + w + "_2", columns, rows, values);
            const Stopwatch::Lap plain2 = PlainLoop(*plain, "PLAIN_" + w + "_2", columns, rows, values);
            for (const char *table : {"_1", "_2"}) {
                // Counted after all four loops, outside their times. A wrong count prints a
                // warning, but the figures are still printed and the exit code stays the same.
                const long stored = db.ExecuteScalarInt("SELECT COUNT(*) FROM RS_" + w + table);
                if (stored != rows) std::printf("warning: %ld rows stored, %ld expected\n", stored, rows);
            }
            // Each path wrote the rows twice, so its rate is twice the rows over the sum of its
            // two times: 100000 rows in 4 s and 6 s give 200000 / 10 = 20000 a second.
            const double both = 2.0 * rows;
            const double plainWall = plain1.wall + plain2.wall, rsWall = rs1.wall + rs2.wall;
            const double plainCpu = plain1.cpu + plain2.cpu, rsCpu = rs1.cpu + rs2.cpu;
            // The ratio of the rates is the inverse ratio of the times, as the rows cancel out:
            // plain 10 s and recordset 20 s give 0.50, and a figure below 1 means the recordset is
            // slower.
            std::printf("%-8d %10ld | %12.0f %12.0f %6.2f | %12.0f %12.0f %6.2f\n", width, rows, both / plainWall,
                        both / rsWall, plainWall / rsWall, both / plainCpu, both / rsCpu, plainCpu / rsCpu);
        }
        db.Disconnect();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_recordset_insert: %s\n", e.what());
        return 1;
    }
    return 0;
}
