// bench_migrazione: the whole migration of a generated Velmo archive of at
// least N records (500,000 by default) through the two programs in batch
// mode, as a user runs it: importa_quarvo --batch in a Tessiro program
// folder, which starts Travaso --batch, into a fresh Tessiro database.
// Then the verification of the migrated database with verifica_migrazione.
// In the same run, the limits: plain mdb-export of every table of the
// archive, and a plain prepared-INSERT loop copying the imported rows into
// the same Tessiro tables. Prints one table: per phase the time, records per
// second and peak memory, and the goals.
//
//   bench_migrazione [--records N] [--bin BUILD_BIN_DIR]
//
// Travaso is started through a small wrapper in the program folder that runs
// it under /usr/bin/time, so the export phase has its own time and peak; the
// importer's own peak is its VmHWM, sampled while it runs; the time of the
// index statistics comes from the importer's summary.
#include "bench/importer/CopiaConInsert.h"
#include "tests/support/TestDatabase.h"
#include "tools/velmo/VelmoGenerator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

void WriteFile(const std::string &path, const std::string &text) {
    std::ofstream(path) << text;
}

} // namespace

int main(int argc, char **argv) {
    long records = 500000;
    std::string bin = fs::canonical("/proc/self/exe").parent_path().string();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--records") records = std::atol(argv[i + 1]);
        else if (a == "--bin") bin = argv[i + 1];
        else {
            std::fprintf(stderr, "Usage: bench_migrazione [--records N] [--bin BUILD_BIN_DIR]\n");
            return 2;
        }
    }

    try {
        testsupport::TestDatabase tessiro("Tessiro.fdb");
        tessiro.RunTessiroSchema();
        const fs::path root = tessiro.Folder();
        const fs::path velmo = root / "velmo", program = root / "programma", home = root / "home";
        fs::create_directories(velmo);
        fs::create_directories(program);
        fs::create_directories(home / ".config");

        velmo::Options options;
        options.sizes = velmo::SizesForAtLeast(records);
        const auto genStart = Clock::now();
        const velmo::Plan plan = velmo::GenerateArchive(options, (velmo / "Quarvo.mdb").string());
        const double genSeconds = std::chrono::duration<double>(Clock::now() - genStart).count();
        const long total = plan.TotalRecords();
        const double mdbMb = fs::file_size(velmo / "Quarvo.mdb") / 1048576.0;

        // The program folder: the importer, the exporter behind its timing
        // wrapper, the stand-in Tessiro; Velmo's settings in a private home.
        fs::copy_file(fs::path(bin) / "importa_quarvo", program / "importa_quarvo");
        fs::copy_file(fs::path(bin) / "Travaso", program / "Travaso.bin");
        fs::copy_file(fs::path(bin) / "verifica_migrazione", program / "verifica_migrazione");
        fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "tools/demo/Tessiro", program / "Tessiro");
        const std::string timeFile = (root / "export.time").string();
        WriteFile((program / "Travaso").string(), "#!/bin/sh\nexec /usr/bin/time -f '%e %M' -o '" + timeFile +
                                                      "' '" + (program / "Travaso.bin").string() + "' \"$@\"\n");
        fs::permissions(program / "Travaso", fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(program / "Tessiro", fs::perms::owner_all, fs::perm_options::add);
        const std::string settings = "[Installazione]\nCartella=" + velmo.string() + "\n";
        WriteFile((home / ".Velmo").string(), settings);
        WriteFile((home / ".config/Velmo.conf").string(), settings);
        const std::vector<std::string> env = {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                             "TMPDIR=" + root.string()};

        const std::string log = (root / "migrazione.log").string();
        const Measure whole = Run({(program / "importa_quarvo").string(), "--batch", "--cartella", root.string(),
                                   "--reparto", "no"},
                                  log, env);
        if (!Succeeded(whole)) {
            std::fprintf(stderr, "The migration failed (status %d):\n%s\n", whole.status, Slurp(log).c_str());
            return 1;
        }
        double exportSeconds = 0;
        long exportPeakKb = 0;
        if (std::sscanf(Slurp(timeFile).c_str(), "%lf %ld", &exportSeconds, &exportPeakKb) != 2) {
            std::fprintf(stderr, "No timing of the export in %s\n", timeFile.c_str());
            return 1;
        }
        // The importer's summary times the index statistics apart.
        double statisticsSeconds = -1;
        const std::string output = Slurp(log);
        const auto times = output.find("statistiche degli indici ");
        if (times != std::string::npos)
            statisticsSeconds = std::atof(output.c_str() + times + std::strlen("statistiche degli indici "));
        const double importSeconds = whole.seconds - exportSeconds;

        const std::string verificationLog = (root / "verifica.log").string();
        const Measure verification =
            Run({(program / "verifica_migrazione").string(), "--velmo", velmo.string(), "--tessiro", root.string(),
                 "--report", (root / "verifica.txt").string()},
                verificationLog, env);
        if (!Succeeded(verification)) {
            std::fprintf(stderr, "The verification found differences or failed (status %d):\n%s\n",
                         verification.status, Slurp(verificationLog).c_str());
            return 1;
        }

        long rows = 0;
        double insertSeconds = 0;
        CopiaConInsert(tessiro, rows, insertSeconds);

        Measure plain;
        plain.status = 0;
        const auto tables = ArchiveTables((velmo / "Quarvo.mdb").string(), root.string());
        for (const auto &t : tables) {
            const Measure m = Run({"mdb-export", (velmo / "Quarvo.mdb").string(), t}, "/dev/null");
            plain.seconds += m.seconds;
            plain.peakKb = std::max(plain.peakKb, m.peakKb);
        }

        const double limitMb = mdbMb * 0.25 + 100;
        std::printf("Archive: %ld records in the 34 counted tables, Quarvo.mdb %.1f MB (generated in %.1f s);\n"
                    "Tessiro rows after the import: %ld. Peak memory limit per program: %.1f MB.\n\n",
                    total, mdbMb, genSeconds, rows, limitMb);
        std::printf("| phase | records | seconds | records/s | peak MB |\n|---|---|---|---|---|\n");
        auto row = [](const char *name, long n, double s, long kb) {
            std::printf("| %s | %ld | %.1f | %.0f | %s |\n", name, n, s, n / s,
                        kb > 0 ? std::to_string(kb / 1024).c_str() : "-");
        };
        row("export (Travaso --batch)", total, exportSeconds, exportPeakKb);
        row("import with statistics (importa_quarvo --batch)", rows, importSeconds, whole.peakKb);
        if (statisticsSeconds >= 0) {
            row("  of which: the sections", rows, importSeconds - statisticsSeconds, whole.peakKb);
            std::printf("| %s | - | %.1f | - | - |\n", "  of which: index statistics", statisticsSeconds);
        }
        row("whole migration", total, whole.seconds, std::max(exportPeakKb, whole.peakKb));
        row("verification (verifica_migrazione)", rows, verification.seconds, verification.peakKb);
        char name[64];
        std::snprintf(name, sizeof name, "plain mdb-export, %zu tables", tables.size());
        row(name, total, plain.seconds, plain.peakKb);
        row("plain prepared INSERTs, same tables", rows, insertSeconds, 0);

        const double exportRatio = plain.seconds / exportSeconds;
        const double importRatio = (rows / importSeconds) / (rows / insertSeconds);
        std::printf("\n| goal | measured | met |\n|---|---|---|\n");
        std::printf("| migration completes | exit 0 | yes |\n");
        std::printf("| Travaso peak < %.0f MB | %ld MB | %s |\n", limitMb, exportPeakKb / 1024,
                    exportPeakKb / 1024.0 < limitMb ? "yes" : "no");
        std::printf("| importa_quarvo peak < %.0f MB | %ld MB | %s |\n", limitMb, whole.peakKb / 1024,
                    whole.peakKb / 1024.0 < limitMb ? "yes" : "no");
        std::printf("| verification exit 0, time <= the import's | %.1f s | %s |\n", verification.seconds,
                    verification.seconds <= importSeconds ? "yes" : "no");
        std::printf("| verifica_migrazione peak < 200 MB | %ld MB | %s |\n", verification.peakKb / 1024,
                    verification.peakKb / 1024.0 < 200 ? "yes" : "no");
        std::printf("| import rate >= 0.6 of prepared INSERTs | %.2f | %s |\n", importRatio,
                    importRatio >= 0.6 ? "yes" : "no");
        std::printf("| export rate >= 2/3 of mdb-export | %.2f | %s |\n", exportRatio,
                    exportRatio >= 2.0 / 3 ? "yes" : "no");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_migrazione: %s\n", e.what());
        return 1;
    }
    return 0;
}
