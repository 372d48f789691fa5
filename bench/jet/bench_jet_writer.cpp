// Writes 500,000-row archives with the Jet writer and prints how long each
// took: through the C++ API (a narrow table of every fixed type, and a
// document-row table with texts and some memos) and through the SQLite front
// end. Usage: bench_jet_writer [ROWS] [FOLDER]
#include "tools/jet/MdbWriter.h"
#include "tools/jet/SqliteToMdb.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using jet::JetType;
using jet::Value;
using Clock = std::chrono::steady_clock;

// Times three ways of producing a Jet archive and prints a table row for each. Two of them fill a
// table through the writer's API, while the third converts a SQLite database that is built
// beforehand, outside the timing. Each case passes its work to the measuring function as a
// callable, and the report then reads the size of the finished file from disk. The files share one
// folder and are deleted after the last report, so they must stay in place until then.
struct Timing {
    double wall;
    double cpu; // this process's CPU time: steadier than wall time on a busy machine
};

Timing Measure(const std::function<void()> &work) {
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    // The work runs to its end here, including the destruction of the writer it creates, so
    // closing costs are counted too.
    work();
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            double(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

void WriteNarrow(const std::string &path, int rows) {
    jet::MdbWriter out(path);
    jet::TableWriter &t = out.AddTable({"Movimenti",
                                        {{"id", JetType::Long},
                                         {"Chiuso", JetType::Boolean},
                                         {"Tipo", JetType::Byte},
                                         {"Anno", JetType::Integer},
                                         {"idConto", JetType::Long},
                                         {"Sconto", JetType::Single},
                                         {"Quantita", JetType::Double},
                                         {"Importo", JetType::Currency},
                                         {"Data", JetType::DateTime},
                                         {"Causale", JetType::Text, 50}},
                                        {"id"}});
    // One row buffer serves the whole loop. Its ten elements follow the order of the columns
    // above, and each pass assigns them all, so nothing is left over from the previous row.
    std::vector<Value> row(10);
    for (int i = 0; i < rows; ++i) {
        row[0] = Value::FromInteger(i + 1);
        row[1] = Value::FromInteger(i % 2);
        // The remainder keeps the value within 0 to 255, the range of a Byte column.
        row[2] = Value::FromInteger(i % 256);
        row[3] = Value::FromInteger(2000 + i % 25);
        row[4] = Value::FromInteger(i % 997);
        row[5] = Value::FromReal((i % 20) * 0.5);
        row[6] = Value::FromReal(i * 0.25);
        // Widened before multiplying: from i = 173956 the product passes 2147483647 and would
        // overflow a 32-bit int.
        row[7] = Value::FromInteger(int64_t(i) * 12345);
        // The first division is between integers, so the whole part grows by one every 100 rows,
        // while the second gives a fraction below 1. Row i = 43200 yields 40000 + 432 + 0.5 =
        // 40432.5.
        row[8] = Value::FromReal(40000 + i / 100 + (i % 86400) / 86400.0);
        row[9] = Value::FromText("Pagamento fattura n. " + std::to_string(i));
        t.AddRow(row);
    }
    // Called after the last row and inside the timed function, so the cost of completing the file
    // is part of the result.
    out.Finish();
}

void WriteDocumentRows(const std::string &path, int rows) {
    jet::MdbWriter out(path);
    jet::TableWriter &t = out.AddTable({"RigheDocumento",
                                        {{"idRiga", JetType::Long},
                                         {"idDocumento", JetType::Long},
                                         {"CodiceArticolo", JetType::Text, 20},
                                         {"Descrizione", JetType::Text, 100},
                                         {"Quantita", JetType::Double},
                                         {"Prezzo", JetType::Currency},
                                         {"Note", JetType::Memo}},
                                        {"idRiga"}});
    const std::string note(3000, 'n');
    std::vector<Value> row(7);
    for (int i = 0; i < rows; ++i) {
        row[0] = Value::FromInteger(i + 1);
        row[1] = Value::FromInteger(i / 8 + 1);
        // Eight consecutive rows share a document: i = 0 to 7 give 1, and i = 8 gives 2.
        row[2] = Value::FromText("ART" + std::to_string(i % 5000));
        // Sizes run from M4 to M23, and the longest text has 67 characters, within the column's
        // 100. The dash and the accented letter make the text more than plain ASCII.
        row[3] = Value::FromText("Vite a testa esagonale zincata M" + std::to_string(4 + i % 20) +
                                 " – confezione da 100 pezzi, città");
        row[4] = Value::FromReal((i % 50) + 0.5);
        row[5] = Value::FromInteger(int64_t(i % 10000) * 100 + 5);
        // The test for 50 comes first, so i = 150 gets the long note although it also divides by
        // 3. In 150 rows there are 3 long notes, 49 short texts and 98 nulls.
        row[6] = i % 50 == 0 ? Value::FromText(note) : i % 3 == 0 ? Value::FromText("Consegna urgente") : Value::Null();
        t.AddRow(row);
    }
    out.Finish();
}

void MakeSqlite(const std::string &path, int rows) {
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                 "CREATE TABLE Movimenti(id Long PRIMARY KEY, Chiuso Boolean, Importo Currency, Data DateTime, "
                 "Causale Text(50), Note Memo);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Movimenti VALUES(?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        const std::string text = "Pagamento fattura n. " + std::to_string(i);
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_int(insert, 2, i % 2);
        sqlite3_bind_int64(insert, 3, int64_t(i) * 12345);
        sqlite3_bind_double(insert, 4, 40000 + i / 100);
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the string is destroyed at the
        // end of each pass while the binding survives the reset. The literal bound below lives as
        // long as the program and needs no copy.
        sqlite3_bind_text(insert, 5, text.c_str(), -1, SQLITE_TRANSIENT);
        // Resetting a statement keeps its bindings, so the null has to be bound explicitly;
        // otherwise the note from row 0 would carry over into rows 1 to 9.
        if (i % 10 == 0)
            sqlite3_bind_text(insert, 6, "Nota sul movimento", -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(insert, 6);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    // The statement is finalized before closing, because sqlite3_close refuses a connection that
    // still has statements open.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void Report(const char *name, int rows, Timing t, const std::string &path) {
    const double mb = std::filesystem::file_size(path) / 1e6;
    // The rate divides by CPU time, not wall time: 500000 rows in 2.5 CPU seconds print as 200000.
    // Megabytes here are millions of bytes.
    std::printf("| %-42s | %9d | %7.3f | %7.3f | %12.0f | %8.1f |\n", name, rows, t.wall, t.cpu, rows / t.cpu, mb);
}

} // namespace

int main(int argc, char **argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 500000;
    const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    const std::string narrow = (folder / "bench_narrow.mdb").string();
    const std::string docs = (folder / "bench_documents.mdb").string();
    const std::string sqlite = (folder / "bench_input.sqlite").string();
    const std::string converted = (folder / "bench_converted.mdb").string();
    try {
        std::printf("| %-42s | %9s | %7s | %7s | %12s | %8s |\n", "case", "rows", "wall s", "cpu s", "rows/cpu s",
                    "MB");
        // Each dash run is its column's width plus the two spaces around it, such as 42 + 2 = 44.
        std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(44, '-').c_str(), std::string(11, '-').c_str(),
                    std::string(9, '-').c_str(), std::string(9, '-').c_str(), std::string(14, '-').c_str(),
                    std::string(10, '-').c_str());
        Report("API: 10 columns, every fixed type + text", rows, Measure([&] { WriteNarrow(narrow, rows); }), narrow);
        Report("API: document rows, texts, memos", rows, Measure([&] { WriteDocumentRows(docs, rows); }), docs);
        // A file left by an earlier run would already contain the table, and CREATE TABLE would
        // fail on it. Removing a file that does not exist is not an error.
        std::filesystem::remove(sqlite);
        MakeSqlite(sqlite, rows);
        Report("SQLite to mdb: 6 columns incl. memo", rows,
               Measure([&] { jet::ConvertSqliteToMdb(sqlite, converted); }), converted);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_jet_writer: %s\n", e.what());
        return 1;
    }
    for (const auto &f : {narrow, docs, sqlite, converted}) std::filesystem::remove(f);
    return 0;
}
