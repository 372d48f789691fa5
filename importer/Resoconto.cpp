// What each section fills in Tessiro, and the summary read back from it.
#include "importer/Resoconto.h"

#include "nvdb/Database.h"

#include <cstdio>
#include <cstdarg>

namespace {

// Where the records of each section land: the table counted for the
// summary (with the condition that tells its rows, where the section only
// updates rows of another) and the sequence the import restarts.
struct DestinazioneSezione {
    // Must equal the section name recorded by ImportaInOrdine, since the two are matched as text.
    const char *sezione;
    const char *tabella;
    // Empty when all rows of the table count.
    const char *condizione;
    // Empty when there is no sequence to show for the section.
    const char *sequenza;
};

// The seven documents share two sequences, restarted after the last of them, so these appear once,
// on the supplier order's header and rows. CLI_FOR stands here twice: for all its rows and for
// those with an agent.
const DestinazioneSezione kDestinazioni[] = {
    {"TabellaAspettoBeni", "TAB_ASPETTO_BENI", "", "GEN_TAB_ASPETTO_BENI_ID"},
    {"BancheAppoggio", "TAB_BANCHE", "", "GEN_TAB_BANCHE_ID"},
    {"TabellaCausaliTrasporto", "TAB_CAUS_TRASPORTO", "", "GEN_TAB_CAUS_TRASPORTO_ID"},
    {"CondPag", "TAB_COND_PAG", "", "GEN_TAB_COND_PAG_ID"},
    {"TabellaIVA", "TAB_IVA", "", ""},
    {"TabellaProduttori", "TAB_PRODUTTORI", "", "GEN_TAB_PRODUTTORI_ID"},
    {"TabellaVettori", "TAB_VETTORI", "", "GEN_TAB_VETTORI_ID"},
    {"CausPrim", "TAB_CAUS_PRIM", "", "GEN_TAB_CAUS_PRIM_ID"},
    {"TabellaContiCorrenti", "TAB_CONTI_CORRENTI", "", "GEN_TAB_CONTI_CORRENTI_ID"},
    {"CliFor", "CLI_FOR", "", "GEN_CLI_FOR_ID"},
    {"Agenti", "AGENTI", "", ""},
    {"LinkAgentiCliFor", "CLI_FOR", "ID_AGENTE IS NOT NULL", ""},
    {"Magazzino", "MAGAZZINO", "", ""},
    {"BarcodeMagazzino", "MAG_BARCODE", "", "GEN_MAG_BARCODE_ID"},
    {"GiornaleMagazzino", "GIORNALE_MAGAZZINO", "", "GEN_GIORNALE_MAGAZZINO_ID"},
    {"LinkMagazzinoFornitori", "LINK_MAGAZZINO_FORNITORI", "", "GEN_LINK_MAGAZZINO_FORNITORI_ID"},
    {"DistinteMagazzino", "DISTINTE_MAGAZZINO", "", "GEN_DISTINTE_MAGAZZINO_ID"},
    {"StampaPersonalizzata", "STAMPA_PERSONALIZZATA", "", "GEN_STAMPA_PERSONALIZZATA_ID"},
    {"StampaPersonalizzata2", "STAMPA_PERSONALIZZATA2", "", ""},
    {"TestataFattAcc", "TESTATA_FATT_ACC", "", ""},
    {"RigheFattAcc", "RIGHE_FATT_ACC", "", ""},
    {"TestataFatture", "TESTATA_FATTURE", "", ""},
    {"RigheFatture", "RIGHE_FATTURE", "", ""},
    {"TestataBolle", "TESTATA_DDT", "", ""},
    {"RigheBolle", "RIGHE_DDT", "", ""},
    {"TestataOrdCli", "TESTATA_ORD_CLI", "", ""},
    {"RigheOrdCli", "RIGHE_ORD_CLI", "", ""},
    {"TestataPreventivi", "TESTATA_PREVENTIVI", "", ""},
    {"RighePreventivi", "RIGHE_PREVENTIVI", "", ""},
    {"TestataDocGen1", "TESTATA_DOC_GEN1", "", ""},
    {"RigheDocGen1", "RIGHE_DOC_GEN1", "", ""},
    {"TestataOrdForn", "TESTATA_ORD_FORN", "", "GEN_TESTATA_DOCUMENTI_ID"},
    {"RigheOrdForn", "RIGHE_ORD_FORN", "", "GEN_RIGHE_DOCUMENTI_ID"},
    {"PrimanotaDocumenti", "PRIMANOTA_DOCUMENTI", "", "GEN_PRIMANOTA_DOCUMENTI_ID"},
    {"PrimanotaMovimenti", "PRIMANOTA_MOVIMENTI", "", "GEN_PRIMANOTA_MOVIMENTI_ID"},
    {"ProgrDocumenti", "PROGRESSIVI", "", "GEN_PROGRESSIVI_ID"},
};

// Compares the text, not the pointers. The result points into the constant table and stays valid;
// a name not found gives null.
const DestinazioneSezione *Destinazione(const std::string &sezione) {
    for (const auto &d : kDestinazioni)
        if (sezione == d.sezione) return &d;
    return nullptr;
}

// The attribute lets the compiler check the arguments against the format: the format is argument
// 1, the values start at 2.
std::string Formatta(const char *formato, ...) __attribute__((format(printf, 1, 2)));
std::string Formatta(const char *formato, ...) {
    // Holds 511 characters and the closing null; vsnprintf cuts longer text instead of writing
    // past the end.
    char testo[512];
    va_list argomenti;
    va_start(argomenti, formato);
    std::vsnprintf(testo, sizeof testo, formato, argomenti);
    va_end(argomenti);
    return testo;
}

} // namespace

// Makes one summary line per executed section, in the same order, setting the records read from
// the file beside the rows counted in the database now. It must run after the import, on an open
// connection. The overall timings are not set here, so the caller fills them in before asking for
// the text.
Resoconto CalcolaResoconto(NVDB::DatabaseBase &database, const std::vector<SezioneEseguita> &sezioni) {
    Resoconto resoconto;
    for (const auto &eseguita : sezioni) {
        RigaResoconto riga;
        riga.sezione = eseguita.sezione;
        riga.recordNelFile = eseguita.recordNelFile;
        riga.secondi = eseguita.secondi;
        // An unknown section keeps its line with the record count and seconds, but no table is
        // counted for it.
        if (const DestinazioneSezione *d = Destinazione(eseguita.sezione)) {
            std::string conteggio = std::string("SELECT COUNT(*) FROM ") + d->tabella;
            riga.tabella = d->tabella;
            // For LinkAgentiCliFor the query ends in FROM CLI_FOR WHERE ID_AGENTE IS NOT NULL, and
            // the table is shown as CLI_FOR (ID_AGENTE IS NOT NULL).
            if (*d->condizione) {
                conteggio += std::string(" WHERE ") + d->condizione;
                riga.tabella += std::string(" (") + d->condizione + ")";
            }
            riga.righeInTessiro = database.ExecuteScalarInt(conteggio);
            if (*d->sequenza) {
                riga.sequenza = d->sequenza;
                // An increment of 0 reads the sequence without advancing it. RDB$DATABASE has a
                // single row, so the query returns one value.
                riga.valoreSequenza =
                    database.ExecuteScalarInt(std::string("SELECT GEN_ID(") + d->sequenza + ", 0) FROM RDB$DATABASE");
            }
        }
        resoconto.righe.push_back(riga);
    }
    return resoconto;
}

std::string Resoconto::Testo() const {
    // The heading uses the same column widths as the lines below; change them together.
    std::string testo = Formatta("%-24s %10s %10s %9s  %-42s %s\n", "Sezione", "Record", "Righe", "Secondi",
                                 "Tabella Tessiro", "Sequenza");
    // Totals add sections, not distinct rows: 100 customers of whom 40 have an agent add 140 to
    // the Tessiro total.
    long long totaleFile = 0, totaleTessiro = 0;
    for (const auto &r : righe) {
        std::string sequenza = r.sequenza.empty() ? "" : r.sequenza + " = " + std::to_string(r.valoreSequenza);
        testo += Formatta("%-24s %10d %10lld %9.2f  %-42s %s\n", r.sezione.c_str(), r.recordNelFile,
                          r.righeInTessiro, r.secondi, r.tabella.c_str(), sequenza.c_str());
        totaleFile += r.recordNelFile;
        totaleTessiro += r.righeInTessiro;
    }
    // The seconds are those of the whole import, clean-up and commits included, and not the sum of
    // the column above.
    testo += Formatta("%-24s %10lld %10lld %9.2f\n", "Totale", totaleFile, totaleTessiro, secondiImportazione);
    testo += Formatta("Tempi: estrazione da Velmo %.1f s, importazione %.1f s, statistiche degli indici %.1f s\n",
                      secondiEsportazione, secondiImportazione, secondiStatistiche);
    return testo;
}
