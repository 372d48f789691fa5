// Reads every table of a Jet archive through the archive access and with
// mdb-export (to /dev/null), in the same run, and prints a table: rows, time
// and rows per second of each, their ratio, and peak memory.
//
//   bench_archive_read [archive.mdb]
//
// Without an argument it writes a 500,000-row archive (document rows: ten
// columns of the Velmo kinds) into a temporary folder and removes it after.
#include "exporter/Archive.h"
#include "exporter/MdbArchive.h"
#include "tools/jet/MdbWriter.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Every value comes from the row number, so each run writes the same data. Integer division starts
// a new document at every multiple of 8: rows 8 to 15 get idDocumento 2 and NumeroRiga 1 to 8,
// while the first document has only seven rows, numbered 2 to 8.
void WriteArchive(const std::string &path, int rows) {
    using jet::JetType;
    jet::MdbWriter out(path);
    jet::TableWriter &t = out.AddTable({"RigheFatture",
                                        {{"idRigaDocumento", JetType::Long},
                                         {"idDocumento", JetType::Long},
                                         {"NumeroRiga", JetType::Integer},
                                         {"codice", JetType::Text, 20},
                                         {"Descrizione", JetType::Text, 80},
                                         {"Quantita", JetType::Double},
                                         {"Sconto", JetType::Single},
                                         {"UM", JetType::Text, 5},
                                         {"idTabIva", JetType::Long},
                                         {"Prezzo", JetType::Currency}},
                                        {"idRigaDocumento"}});
    const char *units[] = {"PZ", "KG", "MT", "LT"};
    for (int i = 1; i <= rows; ++i) {
        t.AddRow({jet::Value::FromInteger(i), jet::Value::FromInteger(1 + i / 8), jet::Value::FromInteger(i % 8 + 1),
                  jet::Value::FromText("ART" + std::to_string(i % 5000)),
                  jet::Value::FromText("Articolo di prova numero " + std::to_string(i % 5000) + " colore blu"),
                  jet::Value::FromReal((i % 100) / 4.0), jet::Value::FromReal((i % 20) * 0.5),
                  jet::Value::FromText(units[i % 4]), jet::Value::FromInteger(i % 4 + 1),
                  jet::Value::FromInteger(12345 + i % 100000)});
    }
    // Completes the archive before main takes the file's size and opens it for reading; this work
    // falls within the writing time main prints.
    out.Finish();
}

// Reads a table through the archive access: every field of every row.
long ReadWithArchive(archive::Database &db, const std::string &table, const std::vector<std::string> &columns) {
    // The brackets let a table name hold spaces or match an SQL keyword.
    auto rs = db.OpenRecordset("SELECT * FROM [" + table + "]", archive::RecordsetKind::Snapshot);
    // Going to the last record and back makes the recordset reach its end before the loop starts,
    // and that cost counts in the measured time. An empty table has no record to move to, so it
    // skips this and returns 0.
    if (!rs->IsEOF()) {
        rs->MoveLast();
        rs->MoveFirst();
    }
    long rows = 0;
    // Fields are fetched by name and their values dropped, so the lookup of the name is part of
    // what is measured.
    for (; !rs->IsEOF(); rs->MoveNext(), ++rows)
        for (const auto &c : columns) rs->Field(c);
    rs->Close();
    return rows;
}

// Runs mdb-export on a table with its output to /dev/null; false on failure.
bool RunMdbExport(const std::string &path, const std::string &table) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        // Only standard output is redirected; error messages from mdb-export still reach the
        // benchmark's own standard error.
        dup2(null, 1);
        execlp("mdb-export", "mdb-export", path.c_str(), table.c_str(), static_cast<char *>(nullptr));
        // Reached only when execlp fails. _exit ends the child without flushing the stdio buffers
        // it inherited from the parent, and the parent sees 127 as a failure.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv) {
    // Stays empty when an archive is given on the command line; the clean-up at the end relies on
    // this to leave the user's file alone.
    std::filesystem::path temp;
    std::string path;
    if (argc > 1) {
        path = argv[1];
    } else {
        temp = std::filesystem::temp_directory_path() / ("bench-archive-" + std::to_string(getpid()));
        std::filesystem::create_directories(temp);
        path = (temp / "Quarvo.mdb").string();
        auto start = Clock::now();
        WriteArchive(path, 500000);
        std::printf("archive written: %s, %.1f MB, %.2f s\n", path.c_str(),
                    std::filesystem::file_size(path) / 1048576.0, Seconds(start));
    }
    int status = 0;
    try {
        std::vector<std::string> tables;
        // Runs parallel to tables: columns[i] holds the column names of tables[i].
        std::vector<std::vector<std::string>> columns;
        {
            // Names are collected in a scope of their own, so this reader is gone and its work
            // done before the clock starts.
            archive::MdbArchive mdb(path);
            for (const auto &t : mdb.TableNames()) {
                tables.push_back(t);
                columns.emplace_back();
                auto reader = mdb.OpenTable(t);
                for (const auto &c : reader->Columns()) columns.back().push_back(c.name);
            }
        }
        auto start = Clock::now();
        long ourRows = 0;
        auto db = archive::Database::Open(path);
        for (size_t i = 0; i < tables.size(); ++i) ourRows += ReadWithArchive(*db, tables[i], columns[i]);
        db->Close();
        double ours = Seconds(start);
        struct rusage self;
        // The peak covers the process since its start, including WriteArchive when it ran.
        getrusage(RUSAGE_SELF, &self);

        start = Clock::now();
        for (const auto &t : tables)
            if (!RunMdbExport(path, t)) throw std::runtime_error("mdb-export failed on table " + t);
        double theirs = Seconds(start);
        struct rusage children;
        // For waited-for children ru_maxrss is the largest single one, not a sum.
        getrusage(RUSAGE_CHILDREN, &children);

        std::printf("\n%-28s %10s %9s %12s %14s\n", "reader", "rows", "seconds", "rows/s", "peak RSS (MB)");
        std::printf("%-28s %10ld %9.2f %12.0f %14.1f\n", "archive access (all fields)", ourRows, ours, ourRows / ours,
                    self.ru_maxrss / 1024.0);
        // The row count is ours, since the output of mdb-export is not counted.
        std::printf("%-28s %10ld %9.2f %12.0f %14.1f\n", "mdb-export > /dev/null", ourRows, theirs, ourRows / theirs,
                    children.ru_maxrss / 1024.0);
        // With 3 s against 2 s this prints 1.50. The goal is only printed and does not change the
        // exit status.
        std::printf("\ntables: %zu; time ratio archive access / mdb-export: %.2f (goal: at most 1.50)\n", tables.size(),
                    ours / theirs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    if (!temp.empty()) std::filesystem::remove_all(temp);
    return status;
}
