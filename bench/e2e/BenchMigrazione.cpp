// bench_migrazione: the whole migration of generated Velmo archives of at
// least N records (500,000 by default; --records may be given several times)
// through the two programs in batch mode, as a user runs it: importa_quarvo
// --batch in a Tessiro program folder, which starts Travaso --batch, into a
// fresh Tessiro database; then, when it is built, the verification of the
// migrated database with verifica_migrazione. In the same run and on the
// same archive, the limits: plain mdb-export of every table of the archive,
// and a plain prepared-INSERT loop copying the imported rows into the same
// Tessiro tables.
//
//   bench_migrazione [--records N]... [--bin BUILD_BIN_DIR] [--cliente]
//
// --cliente: a Tessiro like a customer's instead of ours: the second schema
// of the tests (tests/schema-cliente/: CHAR flags, defaults, foreign keys on
// the migrated tables in the clean-up's order, check constraints, triggers)
// with forced writes on, as Firebird makes a new database; then, over the
// Tessiro the first migration filled, a second migration and a rehearsal
// (--prova, with its verification), each timed with its phases.
//
// For each size one table: every phase of the importer's run as it writes
// them for a program (IMPORTA_QUARVO_ATTESE; export, check of the file,
// build of the new file, import, statistics, swap), the importer's own times
// line as it stands, the verification, the two limits, with seconds,
// records per second and peak memory; then the goals. With several sizes, a
// scale table and the goals that compare each size with the first (time
// linear in the records, peaks flat).
//
// The engine's own speed on the very database the migration produced: its
// backup (gbak -b -g), its restore with every index built (gbak -c) and with
// the indices left inactive (gbak -c -i), both with writes not forced as the
// migration builds its new file; the ratios of the migration, of the
// import's rows with their indices and of its rows alone to them.
//
// Travaso is started through a small wrapper in the program folder that runs
// it under /usr/bin/time, so the export phase has its own time and peak; the
// importer's own peak is its VmHWM, sampled while it runs.
#include "bench/importer/CopiaConInsert.h"
#include "nvdb/fb/Service.h"
#include "tests/support/TestDatabase.h"
#include "tools/velmo/VelmoGenerator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Measure {
    double seconds = 0;
    long peakKb = 0; // the process's own peak resident set
    int status = -1;
};

long VmHwmKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Runs a program with standard output and error to `logPath`, waits for it
// and measures it; the peak is sampled from /proc every 20 ms (the program's
// own, not its children's).
Measure Run(const std::vector<std::string> &args, const std::string &logPath,
            const std::vector<std::string> &extraEnv = {}) {
    std::vector<char *> argv;
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char **e = environ; *e; ++e) envText.push_back(*e);
    envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char *> envp;
    for (auto &e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Measure m;
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    for (;;) {
        const long hwm = VmHwmKb(pid);
        if (hwm > m.peakKb) m.peakKb = hwm;
        const pid_t done = waitpid(pid, &m.status, WNOHANG);
        if (done == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return m;
}

bool Succeeded(const Measure &m) { return WIFEXITED(m.status) && WEXITSTATUS(m.status) == 0; }

std::string Slurp(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ArchiveTables(const std::string &mdb, const std::string &folder) {
    const std::string list = folder + "/tables.txt";
    Run({"mdb-tables", "-1", mdb}, list);
    std::vector<std::string> tables;
    std::istringstream in(Slurp(list));
    for (std::string t; std::getline(in, t);) {
        while (!t.empty() && (t.back() == ' ' || t.back() == '\r')) t.pop_back();
        if (!t.empty()) tables.push_back(t);
    }
    return tables;
}

void WriteFile(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

std::string LoadAverage() {
    double one = 0, five = 0, fifteen = 0;
    std::sscanf(Slurp("/proc/loadavg").c_str(), "%lf %lf %lf", &one, &five, &fifteen);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

// A phase of an importer's run as the importer writes it for a program
// (IMPORTA_QUARVO_ATTESE): its number in the run's order of phases (0 the
// export), seconds, longest wait between two progress reports, the steps
// done and the total when that wait began, and its name.
struct Phase {
    int number = 0;
    double seconds = 0, longestWait = 0;
    long long done = 0, total = 0;
    std::string name;
};
// The phases by their number in the importer's list: the export, the import of
// the rows, the indices built over them.
const int kExportPhase = 0, kImportPhase = 4, kIndexPhase = 5;

std::vector<Phase> PhasesOf(const std::string &file) {
    std::vector<Phase> phases;
    std::istringstream lines(Slurp(file));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Phase p;
        if (!(fields >> p.number >> p.seconds >> p.longestWait >> p.done >> p.total)) continue;
        std::getline(fields >> std::ws, p.name);
        phases.push_back(p);
    }
    return phases;
}

// The importer's own line of its times ("Tempi: ..."), shown as it stands.
std::string TimesLine(const std::string &output) {
    const auto at = output.rfind("Tempi: ");
    if (at == std::string::npos) return "";
    return output.substr(at, output.find('\n', at) - at);
}

struct Result {
    long records = 0; // in the 34 counted tables of the archive
    long rows = 0;    // in Tessiro after the import
    std::vector<Phase> phases;
    double mdbMb = 0, whole = 0, exportSeconds = 0, importSeconds = 0, insertSeconds = 0, plainSeconds = 0;
    long exportPeakKb = 0, importPeakKb = 0;
    std::string load; // the load average at the end of the run
};

const double kMaxMinutes = 7.5;
const double kMaxPeakMb = 200;

// Generates an archive of at least `atLeast` records, migrates it and runs
// the two limits on it; prints its table. Exits on a failure.
// A Tessiro like a customer's: the tests' second schema, forced writes on.
void SchemaCliente(testsupport::TestDatabase &tessiro) {
    std::vector<fs::path> scripts;
    for (const auto &entry : fs::directory_iterator(fs::path(PROJECT_SOURCE_DIR) / "tests/schema-cliente"))
        if (entry.path().extension() == ".sql") scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    for (const auto &script : scripts) tessiro.RunScriptFile(script.string());
    NVDB::fb::Service service("", tessiro.Owner(), "");
    service.Connect();
    service.SetForcedWrites(tessiro.Path(), true);
    service.Disconnect();
}

// One more batch run of the importer over the Tessiro as it is, with its
// extra options; its phases go to `phases` (a file of their own).
Measure RunAgain(const std::vector<std::string> &command, const std::vector<std::string> &extra, const std::string &log,
                 std::vector<std::string> env, const char *what, const std::string &phasesFile,
                 std::vector<Phase> &phases) {
    std::vector<std::string> full = command;
    full.insert(full.end(), extra.begin(), extra.end());
    env.push_back("IMPORTA_QUARVO_ATTESE=" + phasesFile);
    const Measure m = Run(full, log, env);
    if (!Succeeded(m)) {
        std::fprintf(stderr, "The %s failed (status %d):\n%s\n", what, m.status, Slurp(log).c_str());
        std::exit(1);
    }
    phases = PhasesOf(phasesFile);
    return m;
}

Result Migrate(long atLeast, const std::string &bin, bool cliente) {
    testsupport::TestDatabase tessiro("Tessiro.fdb");
    if (cliente)
        SchemaCliente(tessiro);
    else
        tessiro.RunTessiroSchema();
    const fs::path root = tessiro.Folder();
    const fs::path velmo = root / "velmo", program = root / "programma", home = root / "home";
    fs::create_directories(velmo);
    fs::create_directories(program);
    fs::create_directories(home / ".config");

    velmo::Options options;
    options.sizes = velmo::SizesForAtLeast(atLeast);
    const auto genStart = Clock::now();
    const velmo::Plan plan = velmo::GenerateArchive(options, (velmo / "Quarvo.mdb").string());
    const double genSeconds = std::chrono::duration<double>(Clock::now() - genStart).count();
    Result r;
    r.records = plan.TotalRecords();
    r.mdbMb = fs::file_size(velmo / "Quarvo.mdb") / 1048576.0;

    // The program folder: the importer, the exporter behind its timing
    // wrapper, the stand-in Tessiro; Velmo's settings in a private home.
    fs::copy_file(fs::path(bin) / "importa_quarvo", program / "importa_quarvo");
    fs::copy_file(fs::path(bin) / "Travaso", program / "Travaso.bin");
    fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "tools/demo/Tessiro", program / "Tessiro");
    const bool verify = fs::exists(fs::path(bin) / "verifica_migrazione");
    if (verify) fs::copy_file(fs::path(bin) / "verifica_migrazione", program / "verifica_migrazione");
    const std::string timeFile = (root / "export.time").string();
    WriteFile((program / "Travaso").string(), "#!/bin/sh\nexec /usr/bin/time -f '%e %M' -o '" + timeFile + "' '" +
                                                  (program / "Travaso.bin").string() + "' \"$@\"\n");
    fs::permissions(program / "Travaso", fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(program / "Tessiro", fs::perms::owner_all, fs::perm_options::add);
    const std::string settings = "[Installazione]\nCartella=" + velmo.string() + "\n";
    WriteFile((home / ".Velmo").string(), settings);
    WriteFile((home / ".config/Velmo.conf").string(), settings);
    const std::string phasesFile = (root / "fasi.txt").string();
    const std::vector<std::string> env = {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                          "TMPDIR=" + root.string()};

    const std::string log = (root / "migrazione.log").string();
    const std::vector<std::string> command = {
        (program / "importa_quarvo").string(), "--batch", "--cartella", root.string(), "--reparto", "no"};
    std::vector<std::string> firstEnv = env;
    firstEnv.push_back("IMPORTA_QUARVO_ATTESE=" + phasesFile);
    const Measure whole = Run(command, log, firstEnv);
    if (!Succeeded(whole)) {
        std::fprintf(stderr, "The migration failed (status %d):\n%s\n", whole.status, Slurp(log).c_str());
        std::exit(1);
    }
    r.whole = whole.seconds;
    r.importPeakKb = whole.peakKb;
    double exportSeconds = 0;
    if (std::sscanf(Slurp(timeFile).c_str(), "%lf %ld", &exportSeconds, &r.exportPeakKb) != 2) {
        std::fprintf(stderr, "No timing of the export in %s\n", timeFile.c_str());
        std::exit(1);
    }
    r.exportSeconds = exportSeconds;
    r.phases = PhasesOf(phasesFile);
    // The import's rows and the indices built over them: the INSERT loop
    // keeps its indices up to date row by row.
    r.importSeconds = 0;
    for (const auto &p : r.phases)
        if (p.number == kImportPhase || p.number == kIndexPhase) r.importSeconds += p.seconds;
    if (r.importSeconds == 0) r.importSeconds = whole.seconds - exportSeconds;

    Measure verification;
    if (verify) {
        const std::string verificationLog = (root / "verifica.log").string();
        verification = Run({(program / "verifica_migrazione").string(), "--velmo", velmo.string(), "--tessiro",
                            root.string(), "--report", (root / "verifica.txt").string()},
                           verificationLog, env);
        if (!Succeeded(verification)) {
            std::fprintf(stderr, "The verification found differences or failed (status %d):\n%s\n", verification.status,
                         Slurp(verificationLog).c_str());
            std::exit(1);
        }
    }

    // The engine's restore of the database the migration produced, before a
    // second migration replaces it.
    Measure backup, restore, restoreRows;
    {
        const std::string gbakLog = (root / "gbak.log").string(), fbk = (root / "motore.fbk").string();
        const std::string user = tessiro.Owner();
        backup = Run({"gbak", "-b", "-g", "-user", user, tessiro.Path(), fbk}, gbakLog);
        const std::string restored = (root / "motore-c.fdb").string(), rows = (root / "motore-ci.fdb").string();
        if (Succeeded(backup)) {
            restore = Run({"gbak", "-c", "-user", user, fbk, restored}, gbakLog);
            restoreRows = Run({"gbak", "-c", "-i", "-user", user, fbk, rows}, gbakLog);
        }
        if (!Succeeded(backup) || !Succeeded(restore) || !Succeeded(restoreRows)) {
            std::fprintf(stderr, "The engine's backup or restore failed:\n%s\n", Slurp(gbakLog).c_str());
            std::exit(1);
        }
        fs::remove(fbk);
        fs::remove(restored);
        fs::remove(rows);
    }

    // Over the Tessiro the first migration filled: a second migration and a
    // rehearsal, as a customer does them.
    Measure second, rehearsal;
    std::vector<Phase> secondPhases, rehearsalPhases;
    std::string secondTimes, rehearsalTimes;
    if (cliente) {
        const std::string secondLog = (root / "seconda.log").string(), rehearsalLog = (root / "prova.log").string();
        second = RunAgain(command, {}, secondLog, env, "second migration", (root / "fasi-seconda.txt").string(),
                          secondPhases);
        secondTimes = TimesLine(Slurp(secondLog));
        if (verify) {
            rehearsal = RunAgain(command, {"--prova"}, rehearsalLog, env, "rehearsal",
                                 (root / "fasi-prova.txt").string(), rehearsalPhases);
            rehearsalTimes = TimesLine(Slurp(rehearsalLog));
        }
    }

    // The INSERT loop copies into our schema: a customer's columns have no
    // place there, and the limit is ours to measure.
    if (!cliente) {
        CopiaConInsert(tessiro, r.rows, r.insertSeconds);
    } else {
        // The rows in Tessiro from the summary's total line: records, rows, seconds.
        const std::string text = Slurp(log);
        const auto at = text.rfind("\nTotale ");
        long records = 0;
        if (at != std::string::npos) std::sscanf(text.c_str() + at + 8, "%ld %ld", &records, &r.rows);
    }

    Measure plain;
    const auto tables = ArchiveTables((velmo / "Quarvo.mdb").string(), root.string());
    for (const auto &t : tables) {
        const Measure m = Run({"mdb-export", (velmo / "Quarvo.mdb").string(), t}, "/dev/null");
        plain.seconds += m.seconds;
        plain.peakKb = std::max(plain.peakKb, m.peakKb);
    }
    r.plainSeconds = plain.seconds;
    r.load = LoadAverage();

    std::printf("\nArchive: %ld records in the 34 counted tables, Quarvo.mdb %.1f MB (generated in %.1f s);\n"
                "Tessiro rows after the import: %ld. Load average at the end: %s.\n\n",
                r.records, r.mdbMb, genSeconds, r.rows, r.load.c_str());
    std::printf("| phase | records | seconds | records/s | peak MB |\n|---|---|---|---|---|\n");
    auto row = [](const std::string &name, long n, double s, long kb) {
        const std::string rate = n > 0 && s > 0 ? std::to_string(static_cast<long>(n / s)) : "-";
        std::printf("| %s | %s | %.1f | %s | %s |\n", name.c_str(), n > 0 ? std::to_string(n).c_str() : "-", s,
                    rate.c_str(), kb > 0 ? std::to_string(kb / 1024).c_str() : "-");
    };
    row("export (Travaso --batch)", r.records, r.exportSeconds, r.exportPeakKb);
    for (const auto &p : r.phases) {
        if (p.number == kExportPhase) continue; // timed above, the exporter alone
        row("importer: " + p.name, p.number == kImportPhase ? r.rows : 0, p.seconds, 0);
    }
    row("importer as a whole, export excluded", r.rows, r.whole - r.exportSeconds, r.importPeakKb);
    row("whole migration (importa_quarvo --batch)", r.records, r.whole, std::max(r.exportPeakKb, r.importPeakKb));
    if (verify) row("verification (verifica_migrazione)", r.rows, verification.seconds, verification.peakKb);
    row("plain mdb-export, " + std::to_string(tables.size()) + " tables", r.records, plain.seconds, plain.peakKb);
    row("engine's backup of the migrated Tessiro (gbak -b -g)", r.rows, backup.seconds, backup.peakKb);
    row("engine's restore of it, indices built (gbak -c, writes not forced)", r.rows, restore.seconds, restore.peakKb);
    row("engine's restore of its rows alone (gbak -c -i)", r.rows, restoreRows.seconds, restoreRows.peakKb);
    if (!cliente) row("plain prepared INSERTs, same tables", r.rows, r.insertSeconds, 0);
    if (cliente) {
        for (const auto &p : secondPhases) row("second migration: " + p.name, 0, p.seconds, 0);
        row("second migration over the full Tessiro", r.records, second.seconds, second.peakKb);
        for (const auto &p : rehearsalPhases) row("rehearsal: " + p.name, 0, p.seconds, 0);
        if (verify) row("rehearsal (--prova, with its verification)", r.records, rehearsal.seconds, rehearsal.peakKb);
    }

    // The importer's own finer times (the flush and the swap apart, ...).
    std::printf("\nMigration's %s\n", TimesLine(Slurp(log)).c_str());
    if (!secondTimes.empty()) std::printf("Second migration's %s\n", secondTimes.c_str());
    if (!rehearsalTimes.empty()) std::printf("Rehearsal's %s\n", rehearsalTimes.c_str());

    const double exportRatio = r.plainSeconds / r.exportSeconds;
    const double importRatio = cliente ? 0 : r.insertSeconds / r.importSeconds;
    auto yes = [](bool met) { return met ? "yes" : "no"; };
    std::printf("\n| goal | measured | met |\n|---|---|---|\n");
    std::printf("| migration completes | exit 0 | yes |\n");
    std::printf("| whole migration within %.1f min (the 2 GB archive's goal) | %.1f min | %s |\n", kMaxMinutes,
                r.whole / 60, yes(r.whole <= kMaxMinutes * 60));
    std::printf("| Travaso peak below %.0f MB | %ld MB | %s |\n", kMaxPeakMb, r.exportPeakKb / 1024,
                yes(r.exportPeakKb / 1024.0 < kMaxPeakMb));
    std::printf("| importa_quarvo peak below %.0f MB | %ld MB | %s |\n", kMaxPeakMb, r.importPeakKb / 1024,
                yes(r.importPeakKb / 1024.0 < kMaxPeakMb));
    if (verify)
        std::printf("| verification exit 0, time <= the import's | %.1f s | %s |\n", verification.seconds,
                    yes(verification.seconds <= r.whole - r.exportSeconds));
    if (verify)
        std::printf("| verifica_migrazione peak below %.0f MB | %ld MB | %s |\n", kMaxPeakMb,
                    verification.peakKb / 1024, yes(verification.peakKb / 1024.0 < kMaxPeakMb));
    if (!cliente)
        std::printf("| import rate >= 0.9 of prepared INSERTs | %.2f | %s |\n", importRatio, yes(importRatio >= 0.9));
    if (cliente) {
        std::printf("| second migration at most the first's time + 10%% | %.1f s against %.1f s | %s |\n",
                    second.seconds, r.whole, yes(second.seconds <= r.whole * 1.1));
        if (verify)
            std::printf(
                "| rehearsal at most the migration's time + the verification's | %.1f s against %.1f s | %s |\n",
                rehearsal.seconds, r.whole + verification.seconds,
                yes(rehearsal.seconds <= r.whole + verification.seconds));
    }
    for (const auto &p : r.phases)
        std::printf(
            "| %s: longest wait between progress reports <= 250 ms | %.0f ms (after step %lld of %lld) | %s |\n",
            p.name.c_str(), p.longestWait * 1000, p.done, p.total, yes(p.longestWait <= 0.25));
    std::printf("| export at least as fast as mdb-export (from 2M records) | %.2f | %s |\n", exportRatio,
                yes(exportRatio >= 1));
    // Against the engine's own restore of the same database.
    double rowsAlone = 0;
    for (const auto &p : r.phases)
        if (p.number == kImportPhase) rowsAlone += p.seconds;
    const double wholeRatio = r.whole / restore.seconds, importRestore = r.importSeconds / restore.seconds,
                 rowsRatio = rowsAlone / restoreRows.seconds;
    std::printf(
        "| whole migration at most 1.25 times the engine's restore (gbak -c) | %.2f (%.1f s against %.1f s) | %s |\n",
        wholeRatio, r.whole, restore.seconds, yes(wholeRatio <= 1.25));
    std::printf("| import's rows and indices at most the engine's restore | %.2f (%.1f s against %.1f s) | %s |\n",
                importRestore, r.importSeconds, restore.seconds, yes(importRestore <= 1.0));
    std::printf("| import's rows at most 1.2 times gbak -c -i | %.2f (%.1f s against %.1f s) | %s |\n", rowsRatio,
                rowsAlone, restoreRows.seconds, yes(rowsRatio <= 1.2));
    if (verify)
        std::printf("| verification at most half the migration | %.2f (%.1f s against %.1f s) | %s |\n",
                    verification.seconds / r.whole, verification.seconds, r.whole,
                    yes(verification.seconds <= 0.5 * r.whole));
    if (cliente && verify)
        std::printf("| rehearsal at most 1.4 times the migration | %.2f | %s |\n", rehearsal.seconds / r.whole,
                    yes(rehearsal.seconds <= 1.4 * r.whole));
    std::fflush(stdout);
    return r;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<long> sizes;
    std::string bin = fs::canonical("/proc/self/exe").parent_path().string();
    bool cliente = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--cliente") {
            cliente = true;
            --i;
        } else if (i + 1 >= argc) {
            std::fprintf(stderr, "Usage: bench_migrazione [--records N]... [--bin BUILD_BIN_DIR] [--cliente]\n");
            return 2;
        } else if (a == "--records")
            sizes.push_back(std::atol(argv[i + 1]));
        else if (a == "--bin")
            bin = argv[i + 1];
        else {
            std::fprintf(stderr, "Usage: bench_migrazione [--records N]... [--bin BUILD_BIN_DIR] [--cliente]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes.push_back(500000);

    std::vector<Result> results;
    try {
        for (long size : sizes) results.push_back(Migrate(size, bin, cliente));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_migrazione: %s\n", e.what());
        return 1;
    }
    if (results.size() < 2) return 0;

    std::printf("\n| records | Quarvo.mdb MB | export s | x mdb-export | import s | x INSERTs | whole s | "
                "peaks Travaso / importer MB | load |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const auto &r : results)
        std::printf("| %ld | %.0f | %.1f | %.2f | %.1f | %.2f | %.1f | %ld / %ld | %s |\n", r.records, r.mdbMb,
                    r.exportSeconds, r.plainSeconds / r.exportSeconds, r.importSeconds,
                    r.insertSeconds / r.importSeconds, r.whole, r.exportPeakKb / 1024, r.importPeakKb / 1024,
                    r.load.c_str());
    // Against the first size: the time may grow at most 1.1 times as fast as
    // the records, the peaks at most 15% in all.
    const Result &base = results.front();
    std::printf("\n| goal against %ld records | measured | met |\n|---|---|---|\n", base.records);
    for (size_t k = 1; k < results.size(); ++k) {
        const Result &r = results[k];
        const double grew = static_cast<double>(r.records) / base.records;
        const double exportGrew = r.exportSeconds / base.exportSeconds;
        std::printf("| %ld records: export time at most %.1f times | %.1f times | %s |\n", r.records, grew * 1.1,
                    exportGrew, exportGrew <= grew * 1.1 ? "yes" : "no");
        const double exportPeak = static_cast<double>(r.exportPeakKb) / base.exportPeakKb;
        const double importPeak = static_cast<double>(r.importPeakKb) / base.importPeakKb;
        std::printf("| %ld records: Travaso peak at most +15%% | %+.0f%% | %s |\n", r.records, (exportPeak - 1) * 100,
                    exportPeak <= 1.15 ? "yes" : "no");
        std::printf("| %ld records: importa_quarvo peak at most +15%% | %+.0f%% | %s |\n", r.records,
                    (importPeak - 1) * 100, importPeak <= 1.15 ? "yes" : "no");
    }
    return 0;
}
