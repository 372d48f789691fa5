// Import benchmark: a generated interchange file checked whole (the check
// pass the run makes before touching Tessiro, with the catalogue) and then
// imported into a fresh Tessiro database, against the rate of a plain loop of prepared,
// parameterised INSERTs of the same rows through the Firebird client layer.
//
//   bench_importazione [records...]      (default: 50000 200000)
//
// Each size runs in a child process of its own, so its peak resident set
// is its own. The table printed has, per size: records imported, seconds,
// records per second, the check pass's seconds and its share of the import's
// time, peak RSS (check pass and import); rows copied by the INSERT loop, its seconds
// and rows per second; and the ratio of the two rates.
#include "bench/importer/CopiaConInsert.h"
#include "bench/importer/GeneraInterscambio.h"

#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/sezioni/ControlloInterscambio.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sezioni/ImportazioneInOrdine.h"
#include "importer/tessiro/CatalogoTessiro.h"
#include "nvdb/Database.h"
#include "tests/support/TestDatabase.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;

double Secondi(Orologio::time_point da) { return std::chrono::duration<double>(Orologio::now() - da).count(); }

// The import as the run does it, from the header to the last commit.
void EseguiImportazione(Importatore &imp, LettoreInterscambio &file, const std::string &database) {
    imp.LeggiTotaleRecord(file);
    imp.BaseDati = NVDB::CreateDatabaseFirebird("", database, testsupport::kTestUser, "bench", "");
    NVDB::DatabaseBase &db = *imp.BaseDati;
    db.Connect();
    db.BeginTransaction();
    ImportaInOrdine(imp, file);
}

struct Misura {
    long record = 0;
    double secondi = 0;
    double secondiControllo = 0;
    long rssKb = 0;
    long righeCopia = 0;
    double secondiCopia = 0;
};

Misura MisuraImportazione(long quanti) {
    Misura m;
    testsupport::TestDatabase database("Tessiro.fdb");
    database.RunTessiroSchema();
    const std::string percorso = database.Folder() + "/NVbench.tmp";
    GeneraInterscambio(percorso, quanti);

    {
        const auto inizio = Orologio::now();
        auto tessiro = NVDB::CreateDatabaseFirebird("", database.Path(), testsupport::kTestUser, "bench", "");
        tessiro->Connect();
        const CatalogoTessiro catalogo = CatalogoTessiro::Leggi(*tessiro);
        tessiro->Disconnect();
        LettoreInterscambio file(percorso);
        const EsitoControllo esito = ControllaInterscambio(file, &catalogo);
        m.secondiControllo = Secondi(inizio);
        if (!esito.ErroreStruttura.empty() || esito.NonMemorizzabili.Totale > 0)
            throw std::runtime_error("the generated file does not pass the check: " + esito.ErroreStruttura +
                                     esito.NonMemorizzabili.Testo());
    }
    {
        Importatore imp;
        LettoreInterscambio file(percorso);
        const auto inizio = Orologio::now();
        EseguiImportazione(imp, file, database.Path());
        m.secondi = Secondi(inizio);
        m.record = imp.ContatoreAvanzamento;
        imp.BaseDati->Disconnect();
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    m.rssKb = uso.ru_maxrss;
    CopiaConInsert(database, m.righeCopia, m.secondiCopia);
    return m;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<long> misure;
    for (int i = 1; i < argc; ++i) misure.push_back(std::atol(argv[i]));
    if (misure.empty()) misure = {50000, 200000};

    std::printf("%9s %9s %10s %8s %7s %12s %10s %9s %10s %7s\n", "records", "import s", "records/s", "check s",
                "check%", "peak RSS MB", "INSERTs", "INSERT s", "rows/s", "ratio");
    int esito = 0;
    for (const long quanti : misure) {
        int tubo[2];
        if (pipe(tubo) != 0) return 1;
        const pid_t figlio = fork();
        if (figlio == 0) {
            close(tubo[0]);
            try {
                const Misura m = MisuraImportazione(quanti);
                dprintf(tubo[1], "%ld %f %f %ld %ld %f\n", m.record, m.secondi, m.secondiControllo, m.rssKb,
                        m.righeCopia, m.secondiCopia);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "%ld records: %s\n", quanti, e.what());
                _exit(1);
            }
            _exit(0);
        }
        close(tubo[1]);
        Misura m;
        FILE *risultato = fdopen(tubo[0], "r");
        const bool letta = std::fscanf(risultato, "%ld %lf %lf %ld %ld %lf", &m.record, &m.secondi, &m.secondiControllo,
                                       &m.rssKb, &m.righeCopia, &m.secondiCopia) == 6;
        std::fclose(risultato);
        int stato = 0;
        waitpid(figlio, &stato, 0);
        if (!letta || stato != 0) {
            esito = 1;
            continue;
        }
        const double rateImport = m.record / m.secondi;
        const double rateInsert = m.righeCopia / m.secondiCopia;
        std::printf("%9ld %9.1f %10.0f %8.1f %6.1f%% %12.1f %10ld %9.1f %10.0f %7.2f\n", m.record, m.secondi,
                    rateImport, m.secondiControllo, 100.0 * m.secondiControllo / m.secondi, m.rssKb / 1024.0,
                    m.righeCopia, m.secondiCopia, rateInsert, rateImport / rateInsert);
        std::fflush(stdout);
    }
    return esito;
}
