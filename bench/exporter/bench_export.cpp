// bench_export: generates a Velmo archive of at least N records (500,000 by
// default), exports it with Travaso --batch, and in the same run exports all
// its tables with plain mdb-export; prints time, records per second and peak
// memory of both.
//   bench_export [--records N] [--travaso PATH]
#include "tools/jet/SqliteToMdb.h"
#include "tools/velmo/VelmoGenerator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Times one Travaso run over a generated archive against one mdb-export process per table, and
// prints both as rows of the same table. Run starts a program, waits for it and returns its
// Measure; main keeps the one from Travaso and combines those of mdb-export. Tables also goes
// through Run but drops the measure, so listing the tables is not counted. Programs run one at a
// time, all working in a temporary folder that must last until the sizes of its files have been
// read.
extern char **environ;

namespace {

struct Measure {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKb = 0;
    int status = 0;
};

// Runs a program with its output to `outPath`, and measures it.
Measure Run(const std::vector<std::string> &args, const std::string &outPath) {
    std::vector<char *> argv;
    // The pointers borrow the strings of args, which outlive the spawn; the null entry added after
    // them ends the list.
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to the file, emptied first; standard error stays that of the
    // benchmark.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Names without a slash, such as mdb-export, are searched in PATH. A program that cannot be
    // started ends the whole benchmark.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    Measure m;
    struct rusage usage {};
    // wait4 reports the usage of this one child, where RUSAGE_CHILDREN would mix in the earlier
    // ones.
    wait4(pid, &m.status, 0, &usage);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpuSeconds =
        usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    m.peakKb = usage.ru_maxrss;
    return m;
}

std::vector<std::string> Tables(const std::string &mdb, const std::string &folder) {
    const std::string list = folder + "/tables.txt";
    Run({"mdb-tables", "-1", mdb}, list);
    std::vector<std::string> tables;
    std::FILE *f = std::fopen(list.c_str(), "r");
    char line[512];
    while (f && std::fgets(line, sizeof line, f)) {
        std::string t(line);
        while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
        if (!t.empty()) tables.push_back(t);
    }
    if (f) std::fclose(f);
    return tables;
}

} // namespace

int main(int argc, char **argv) {
    long records = 500000;
    // By default Travaso is expected beside this program, going by the path it was started with.
    std::string travaso = (std::filesystem::path(argv[0]).parent_path() / "Travaso").string();
    // Options are read in pairs; an unknown name is skipped with its value, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--records")
            records = std::atol(argv[i + 1]);
        else if (a == "--travaso")
            travaso = argv[i + 1];
    }
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/bench-export-XXXXXX";
    const std::string folder = mkdtemp(pattern);

    velmo::Options options;
    options.sizes = velmo::SizesForAtLeast(records);
    const auto genStart = std::chrono::steady_clock::now();
    const velmo::Plan plan = velmo::GenerateSqlite(options, folder + "/archive.sqlite");
    jet::ConvertSqliteToMdb(folder + "/archive.sqlite", folder + "/Quarvo.mdb");
    std::filesystem::remove(folder + "/archive.sqlite");
    const double genSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - genStart).count();
    const long total = plan.TotalRecords();
    const double mdbMb = std::filesystem::file_size(folder + "/Quarvo.mdb") / 1048576.0;

    const Measure exporter = Run({travaso, "--batch", "--reparto", "no", "--cartella", folder, folder + "/out.txt"},
                                 folder + "/travaso.log");
    // Returns without removing the folder, so the log named in the message can still be read.
    if (!WIFEXITED(exporter.status) || WEXITSTATUS(exporter.status) != 0) {
        std::fprintf(stderr, "Travaso failed; see %s/travaso.log\n", folder.c_str());
        return 1;
    }
    const double outMb = std::filesystem::file_size(folder + "/out.txt") / 1048576.0;

    Measure plain;
    const auto tables = Tables(folder + "/Quarvo.mdb", folder);
    for (const auto &t : tables) {
        const Measure m = Run({"mdb-export", folder + "/Quarvo.mdb", t}, "/dev/null");
        plain.seconds += m.seconds;
        plain.cpuSeconds += m.cpuSeconds;
        // Times add up over the tables, but the processes never overlap, so the peak is that of
        // the largest one.
        plain.peakKb = std::max(plain.peakKb, m.peakKb);
    }

    std::printf("Archive: %ld records in 34 counted tables, Quarvo.mdb %.1f MB (generated in %.1f s)\n", total, mdbMb,
                genSeconds);
    std::printf("Interchange file: %.1f MB\n\n", outMb);
    std::printf("| program | wall s | cpu s | records/s | peak MB |\n|---|---|---|---|---|\n");
    auto row = [&](const char *name, const Measure &m) {
        std::printf("| %s | %.2f | %.2f | %.0f | %.1f |\n", name, m.seconds, m.cpuSeconds, total / m.seconds,
                    m.peakKb / 1024.0);
    };
    row("Travaso --batch", exporter);
    char name[64];
    std::snprintf(name, sizeof name, "mdb-export, %zu tables", tables.size());
    row(name, plain);
    // Both rates share the same record count, so their ratio is the inverse ratio of the times: 10
    // s for mdb-export against 5 s for Travaso gives 2.00. The limit for a 400 MB archive is 400 *
    // 0.25 + 100 = 200 MB; it is printed, not enforced.
    std::printf(
        "\nExport rate / mdb-export rate: %.2f; Travaso peak %.1f MB, limit 25%% of archive + 100 MB = %.1f MB\n",
        plain.seconds / exporter.seconds, exporter.peakKb / 1024.0, mdbMb * 0.25 + 100);
    std::filesystem::remove_all(folder);
    return 0;
}
