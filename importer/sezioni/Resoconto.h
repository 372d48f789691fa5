// The summary of an import run that a user can check: per section, the
// records read from the interchange file, the rows now in its Tessiro table
// and the value its sequence now holds, read back from the database after the
// last commit (so a lost row shows), with the time each step took. A section
// that makes one row per record and whose table holds another number of rows
// is marked; the anomalies the user accepted before the import are listed.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace NVDB {
class DatabaseBase;
}

// One section as the run imported it.
struct SezioneEseguita {
    std::string sezione;
    int recordNelFile = 0;
    double secondi = 0.0;
};

struct RigaResoconto {
    std::string sezione;
    int recordNelFile = 0;
    std::string tabella; // what was counted ("CLI_FOR with ID_AGENTE" for the agents' links)
    long long righeInTessiro = 0;
    bool diversaDalFile = false; // one row per record, and the table holds another number
    std::string sequenza;        // empty when the section restarts none
    long long valoreSequenza = 0;
    double secondi = 0.0;
};

struct Resoconto {
    std::vector<RigaResoconto> righe;
    double secondiImportazione = 0.0; // the sections, the "Totale" row's time
    // Each phase of the run that was timed: its name and seconds, in run order.
    std::vector<std::pair<std::string, double>> fasi;
    // The anomalies accepted before the import (the first ones, one line
    // each) and how many there were in all.
    std::vector<std::string> anomalieAccettate;
    long long totaleAnomalieAccettate = 0;

    // The summary as a table of text lines, ending with the totals.
    std::string Testo() const;
    // The same under its title, as the batch mode and the run report show it.
    std::string TestoConTitolo() const;
    // What came over, in words a user knows: "30 clienti e fornitori, 20
    // articoli di magazzino, 84 documenti con 309 righe, 14 registrazioni di
    // prima nota con 27 movimenti" (the rows now in Tessiro).
    std::string InParole() const;
    // Why the figures a user meets differ: the file's records (the import's
    // gauge), the rows now in Tessiro (the agents' links complete customers'
    // rows, they add none), and the rows the verification compared (its
    // "Totale: N righe confrontate" line, when given: those rows and the
    // values of the sequences and counters it checks).
    std::string ConteggiSpiegati(const std::string &totaleVerifica = "") const;
};

// Reads the rows and sequence values of every section's table from the
// database (own transactions: committed data only).
// `passo` (when given) hears each section counted: the sections done, of all.
Resoconto CalcolaResoconto(NVDB::DatabaseBase &database, const std::vector<SezioneEseguita> &sezioni,
                           const std::function<void(int fatte, int totale)> &passo = {});
