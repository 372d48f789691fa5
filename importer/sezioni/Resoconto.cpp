// What each section fills in Tessiro, and the summary read back from it.
#include "importer/sezioni/Resoconto.h"

#include "comune/Durata.h"
#include "importer/sezioni/RegistroSezioni.h"
#include "nvdb/Database.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Declared apart from its definition because GCC does not take the attribute on a definition. With
// it the compiler checks the arguments against the format, for instance that a long long meets
// %lld.
std::string Formatta(const char *formato, ...) __attribute__((format(printf, 1, 2)));
std::string Formatta(const char *formato, ...) {
    // Holds one line of the summary: vsnprintf cuts whatever goes beyond 511 characters, the final
    // newline included, but always ends the text with a null. Longer texts, such as the anomalies,
    // are appended without passing through here.
    char testo[512];
    va_list argomenti;
    va_start(argomenti, formato);
    std::vsnprintf(testo, sizeof testo, formato, argomenti);
    va_end(argomenti);
    return testo;
}

} // namespace

// Fills only the rows, one for each executed section and in the same order; the total time, the
// phases and the accepted anomalies are left for the caller to set. Each section costs one count
// and, when it shows a sequence, one more query. A section name that is not in the registry ends
// it with SezioneDelRegistro's logic_error.
Resoconto CalcolaResoconto(NVDB::DatabaseBase &database, const std::vector<SezioneEseguita> &sezioni,
                           const std::function<void(int fatte, int totale)> &passo) {
    Resoconto resoconto;
    for (const auto &eseguita : sezioni) {
        RigaResoconto riga;
        riga.sezione = eseguita.sezione;
        riga.recordNelFile = eseguita.recordNelFile;
        riga.secondi = eseguita.secondi;
        const SezioneRegistro &d = SezioneDelRegistro(eseguita.sezione);
        std::string conteggio = std::string("SELECT COUNT(*) FROM ") + d.Descrizione.Tabella;
        riga.tabella = d.Descrizione.Tabella;
        // The condition goes both into the query and, in brackets, into the table's name.
        // ConteggiSpiegati recognises such rows by the " (" written here, so the two must change
        // together.
        if (d.CondizioneResoconto) {
            conteggio += std::string(" WHERE ") + d.CondizioneResoconto;
            riga.tabella += std::string(" (") + d.CondizioneResoconto + ")";
        }
        riga.righeInTessiro = database.ExecuteScalarInt(conteggio);
        // With 30 records and 29 rows the section is marked. Where several records may end in one
        // row, as with two links of the same customer, UnaRigaPerRecord is false and a difference
        // is normal.
        riga.diversaDalFile = d.UnaRigaPerRecord && riga.righeInTessiro != riga.recordNelFile;
        if (d.SequenzaResoconto) {
            riga.sequenza = d.SequenzaResoconto;
            // GEN_ID with a step of 0 returns the current value without moving the sequence;
            // RDB$DATABASE is Firebird's system table with a single row, so the query gives one
            // number.
            riga.valoreSequenza = database.ExecuteScalarInt(std::string("SELECT GEN_ID(") + d.SequenzaResoconto +
                                                            ", 0) FROM RDB$DATABASE");
        }
        resoconto.righe.push_back(riga);
        // Called after the row is added, so the count runs from 1 up to the number of sections.
        if (passo) passo(static_cast<int>(resoconto.righe.size()), static_cast<int>(sezioni.size()));
    }
    return resoconto;
}

std::string Resoconto::Testo() const {
    // The table column as wide as its longest name: the summary fits the
    // success notice's box on a small screen.
    int larghezzaTabella = static_cast<int>(std::strlen("Tabella Tessiro"));
    // The heading, 15 characters, is the least width; "CLI_FOR (ID_AGENTE IS NOT NULL)" widens the
    // column to 31. The width is an int because the * in the formats below takes one.
    for (const auto &r : righe) larghezzaTabella = std::max(larghezzaTabella, static_cast<int>(r.tabella.size()));
    std::string testo = Formatta("%-24s %10s %10s %9s  %-*s %s\n", "Sezione", "Record", "Righe", "Secondi",
                                 larghezzaTabella, "Tabella Tessiro", "Sequenza");
    long long totaleFile = 0, totaleTessiro = 0;
    bool diverse = false;
    for (const auto &r : righe) {
        std::string sequenza = r.sequenza.empty() ? "" : r.sequenza + " = " + std::to_string(r.valoreSequenza);
        // The %c stands where the heading has a blank between rows and seconds, so the "!" mark
        // does not shift the columns.
        testo +=
            Formatta("%-24s %10d %10lld%c%9.2f  %-*s %s\n", r.sezione.c_str(), r.recordNelFile, r.righeInTessiro,
                     r.diversaDalFile ? '!' : ' ', r.secondi, larghezzaTabella, r.tabella.c_str(), sequenza.c_str());
        diverse = diverse || r.diversaDalFile;
        totaleFile += r.recordNelFile;
        totaleTessiro += r.righeInTessiro;
    }
    // The time is the one measured for the whole import, not the sum of the rows above. The count
    // of Tessiro's rows includes the agents' links, which ConteggiSpiegati leaves out.
    testo += Formatta("%-24s %10lld %10lld %9.2f\n", "Totale", totaleFile, totaleTessiro, secondiImportazione);
    std::string tempi;
    for (const auto &fase : fasi)
        tempi += (tempi.empty() ? "" : ", ") + fase.first + " " + SecondiConDecimale(fase.second);
    testo += "Tempi: " + tempi + "\n";
    if (diverse) testo += "! le righe in Tessiro sono diverse dai record del file\n";
    // The list may hold only the first anomalies while the total counts them all: with 50 listed
    // out of 120, the last line says that there are 70 more.
    if (totaleAnomalieAccettate > 0) {
        testo += Formatta("Anomalie accettate: %lld\n", totaleAnomalieAccettate);
        for (const auto &anomalia : anomalieAccettate) testo += anomalia + "\n";
        if (static_cast<long long>(anomalieAccettate.size()) < totaleAnomalieAccettate)
            testo += Formatta("... e altre %lld\n",
                              totaleAnomalieAccettate - static_cast<long long>(anomalieAccettate.size()));
    }
    return testo;
}

// Adds up the rows by section name; sections without a branch, such as the barcodes or the value
// tables, are not mentioned.
std::string Resoconto::InParole() const {
    long long clienti = 0, agenti = 0, articoli = 0, documenti = 0, righeDocumenti = 0, registrazioni = 0,
              movimenti = 0;
    for (const RigaResoconto &riga : righe) {
        const std::string &s = riga.sezione;
        // Whole names are compared here, so "LinkAgentiCliFor" is not counted again as customers.
        // For documents, rfind(..., 0) == 0 tests the start of the name, which takes in all the
        // header sections and, likewise, all the rows sections.
        if (s == "CliFor")
            clienti += riga.righeInTessiro;
        else if (s == "Agenti")
            agenti += riga.righeInTessiro;
        else if (s == "Magazzino")
            articoli += riga.righeInTessiro;
        else if (s.rfind("Testata", 0) == 0)
            documenti += riga.righeInTessiro;
        else if (s.rfind("Righe", 0) == 0)
            righeDocumenti += riga.righeInTessiro;
        else if (s == "PrimanotaDocumenti")
            registrazioni += riga.righeInTessiro;
        else if (s == "PrimanotaMovimenti")
            movimenti += riga.righeInTessiro;
    }
    auto numero = [](long long n) {
        std::string cifre = std::to_string(n);
        // Works from the right, so an insertion never shifts the places still to come: "1234567"
        // becomes "1234.567", then "1.234.567". Stopping at i > 0 keeps "123" from getting a
        // leading point.
        for (int i = static_cast<int>(cifre.size()) - 3; i > 0; i -= 3) cifre.insert(static_cast<std::size_t>(i), ".");
        return cifre;
    };
    return numero(clienti) + " clienti e fornitori, " + numero(agenti) + " agenti, " + numero(articoli) +
           " articoli di magazzino, " + numero(documenti) + " documenti con " + numero(righeDocumenti) + " righe, " +
           numero(registrazioni) + " registrazioni di prima nota con " + numero(movimenti) + " movimenti";
}

namespace {

// Meant for counts, so n is not negative: a minus sign would be taken for a digit when grouping.
std::string ConPunti(long long n) {
    std::string cifre = std::to_string(n);
    for (int i = static_cast<int>(cifre.size()) - 3; i > 0; i -= 3) cifre.insert(static_cast<std::size_t>(i), ".");
    return cifre;
}

} // namespace

// With 100 records, 20 of them links, and 80 rows from the other sections, the text says that 100
// records are 80 rows and that the 20 links account for the rest.
std::string Resoconto::ConteggiSpiegati(const std::string &totaleVerifica) const {
    long long record = 0, righeNuove = 0, collegamenti = 0;
    for (const RigaResoconto &riga : righe) {
        record += riga.recordNelFile;
        // A count of a table's rows with a condition ("CLI_FOR (ID_AGENTE IS
        // NOT NULL)") counts rows that other sections made.
        if (riga.tabella.find(" (") != std::string::npos)
            collegamenti += riga.recordNelFile;
        else
            righeNuove += riga.righeInTessiro;
    }
    std::string testo = "I " + ConPunti(record) + " record del file sono " + ConPunti(righeNuove) + " righe in Tessiro";
    if (collegamenti > 0)
        testo += ": i " + ConPunti(collegamenti) +
                 " collegamenti tra agenti e clienti completano righe dei clienti, non ne aggiungono";
    testo += ".";
    long long confrontate = -1;
    // The result 1 means that the number was read; a text that does not begin with "Totale: " and
    // a number adds no sentence about the verification.
    if (std::sscanf(totaleVerifica.c_str(), "Totale: %lld righe confrontate", &confrontate) == 1 && confrontate >= 0) {
        testo += " La verifica ha confrontato " + ConPunti(confrontate) + " righe";
        // With 95 compared and 80 rows the text explains the other 15 as sequences and counters;
        // without a surplus there is nothing to split.
        if (confrontate > righeNuove)
            testo += ": queste e " + ConPunti(confrontate - righeNuove) + " valori di sequenze e contatori";
        testo += ".";
    }
    return testo;
}

// The title promises committed figures, so it suits only a summary calculated after the run's last
// commit.
std::string Resoconto::TestoConTitolo() const { return "Riepilogo (letto da Tessiro dopo il commit)\n" + Testo(); }
