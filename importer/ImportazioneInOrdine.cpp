// The sections of the interchange file in their order and groups.
#include "importer/ImportazioneInOrdine.h"

#include "importer/Importatore.h"
#include "importer/LettoreInterscambio.h"
#include "nvdb/Database.h"

#include <chrono>
#include <iterator>
#include <string>
#include <utility>

namespace {

using Orologio = std::chrono::steady_clock;

// Measures on the steady clock, so a change of the system time during a run cannot make a duration
// negative. The result is fractional: 1500 ms gives 1.5.
double SecondiDa(Orologio::time_point inizio) {
    return std::chrono::duration<double>(Orologio::now() - inizio).count();
}

// The sections in the order of the file, in the groups committed together.
// The clean-up and the department flag come first; each document header is
// followed by its rows, and the two document sequences close their group.
struct SezioneSemplice {
    // Recorded with the section's figures and matched as text by the summary's table in
    // Resoconto.cpp, so a rename here has to be made there too.
    const char *sezione;
    void (Importatore::*importa)(LettoreInterscambio &);
};

// LinkAgentiCliFor stands after CliFor and Agenti because it ties rows of the two together; the
// summary counts its result as the CLI_FOR rows that have an agent.
const SezioneSemplice kAnagrafiche[] = {
    {"TabellaAspettoBeni", &Importatore::ImportaTabellaAspettoBeni},
    {"BancheAppoggio", &Importatore::ImportaBancheAppoggio},
    {"TabellaCausaliTrasporto", &Importatore::ImportaTabellaCausaliTrasporto},
    {"CondPag", &Importatore::ImportaCondPag},
    {"TabellaIVA", &Importatore::ImportaTabellaIVA},
    {"TabellaProduttori", &Importatore::ImportaTabellaProduttori},
    {"TabellaVettori", &Importatore::ImportaTabellaVettori},
    {"CausPrim", &Importatore::ImportaCausPrim},
    {"TabellaContiCorrenti", &Importatore::ImportaTabellaContiCorrenti},
    {"CliFor", &Importatore::ImportaCliFor},
    {"Agenti", &Importatore::ImportaAgenti},
    {"LinkAgentiCliFor", &Importatore::ImportaLinkAgentiCliFor},
};

// Magazzino comes before the barcodes, journal, supplier links and bills; the clean-up deletes the
// same tables in the opposite sense, MAGAZZINO last.
const SezioneSemplice kMagazzino[] = {
    {"Magazzino", &Importatore::ImportaMagazzino},
    {"BarcodeMagazzino", &Importatore::ImportaBarcodeMagazzino},
    {"GiornaleMagazzino", &Importatore::ImportaGiornaleMagazzino},
    {"LinkMagazzinoFornitori", &Importatore::ImportaLinkMagazzinoFornitori},
    {"DistinteMagazzino", &Importatore::ImportaDistinteMagazzino},
    {"StampaPersonalizzata", &Importatore::ImportaStampaPersonalizzata},
    {"StampaPersonalizzata2", &Importatore::ImportaStampaPersonalizzata2},
};

// A document's header has an import method of its own, while the rows of all documents go through
// ImportaRighe, which is told the target table and the section to read.
struct Documento {
    const char *testata;
    void (Importatore::*importaTestata)(LettoreInterscambio &);
    // Kept apart from the section name because one does not follow from the other: RigheBolle goes
    // into RIGHE_DDT.
    const char *tabellaRighe;
    const char *sezioneRighe;
};

const Documento kDocumenti[] = {
    {"TestataFattAcc", &Importatore::ImportaTestataFattAcc, "RIGHE_FATT_ACC", "RigheFattAcc"},
    {"TestataFatture", &Importatore::ImportaTestataFatture, "RIGHE_FATTURE", "RigheFatture"},
    {"TestataBolle", &Importatore::ImportaTestataBolle, "RIGHE_DDT", "RigheBolle"},
    {"TestataOrdCli", &Importatore::ImportaTestataOrdCli, "RIGHE_ORD_CLI", "RigheOrdCli"},
    {"TestataPreventivi", &Importatore::ImportaTestataPreventivi, "RIGHE_PREVENTIVI", "RighePreventivi"},
    {"TestataDocGen1", &Importatore::ImportaTestataDocGen1, "RIGHE_DOC_GEN1", "RigheDocGen1"},
    {"TestataOrdForn", &Importatore::ImportaTestataOrdForn, "RIGHE_ORD_FORN", "RigheOrdForn"},
};

const SezioneSemplice kPrimaNota[] = {
    {"PrimanotaDocumenti", &Importatore::ImportaPrimanotaDocumenti},
    {"PrimanotaMovimenti", &Importatore::ImportaPrimanotaMovimenti},
    {"ProgrDocumenti", &Importatore::ImportaProgrDocumenti},
};

} // namespace

// Runs the whole import: clean-up, master data, stock, documents, accounting entries, then index
// statistics. The caller must have a transaction open, since the first group is written and
// committed without one being begun here. A failure passes through as an exception and leaves the
// groups already committed in place.
ImportazioneEseguita ImportaInOrdine(Importatore &importatore, LettoreInterscambio &file) {
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    const auto inizioImportazione = Orologio::now();
    std::vector<SezioneEseguita> sezioni;
    // Wraps one section with its timing and its record count. The count is the growth of the
    // shared progress counter: 120 before and 150 after gives 30. A section that throws is not
    // recorded.
    auto importa = [&](const char *sezione, auto &&chiamata) {
        const auto inizio = Orologio::now();
        const int prima = importatore.ContatoreAvanzamento;
        chiamata();
        sezioni.push_back({sezione, importatore.ContatoreAvanzamento - prima, SecondiDa(inizio)});
    };
    // Commits once after the last section of the group and at once begins the next transaction, so
    // whatever follows finds one open. The commit falls outside the sections' own timings.
    auto importaGruppo = [&](const SezioneSemplice *gruppo, std::size_t quante) {
        for (std::size_t i = 0; i < quante; ++i)
            importa(gruppo[i].sezione, [&] { (importatore.*gruppo[i].importa)(file); });
        database.Commit();
        database.BeginTransaction();
    };

    // The deletes share the transaction of the first group, so they become permanent together with
    // the new master data. Neither this step nor the next gets a line among the sections.
    importatore.PulisciTabelle();
    importatore.LeggiFlagReparto(file);
    importaGruppo(kAnagrafiche, std::size(kAnagrafiche));
    importaGruppo(kMagazzino, std::size(kMagazzino));

    // Both maxima span all seven documents, so they are cleared once before the loop and not per
    // document. With no documents in the file the sequences restart with 0.
    importatore.MaxIdDocumento = 0;
    importatore.MaxIdRigaDocumento = 0;
    for (const auto &documento : kDocumenti) {
        importa(documento.testata, [&] { (importatore.*documento.importaTestata)(file); });
        importa(documento.sezioneRighe,
                [&] { importatore.ImportaRighe(file, documento.tabellaRighe, documento.sezioneRighe); });
    }
    // Done after the last document, when the maximum covers every header: a value of 500 gives
    // RESTART WITH 500. The commit below makes both restarts permanent together with the
    // documents.
    database.Execute("ALTER SEQUENCE GEN_TESTATA_DOCUMENTI_ID RESTART WITH " +
                     std::to_string(importatore.MaxIdDocumento));
    database.Execute("ALTER SEQUENCE GEN_RIGHE_DOCUMENTI_ID RESTART WITH " +
                     std::to_string(importatore.MaxIdRigaDocumento));
    database.Commit();
    database.BeginTransaction();

    importaGruppo(kPrimaNota, std::size(kPrimaNota));
    ImportazioneEseguita eseguita;
    // Includes the clean-up and the group commits, so it is more than the sum of the sections'
    // seconds.
    eseguita.secondiImportazione = SecondiDa(inizioImportazione);

    const auto inizioStatistiche = Orologio::now();
    database.UpdateIndexStatistics();
    // Ends the transaction that the last group opened. No other is begun, so a caller that goes on
    // working must open its own.
    database.Commit();
    eseguita.secondiStatistiche = SecondiDa(inizioStatistiche);
    eseguita.sezioni = std::move(sezioni);
    return eseguita;
}
