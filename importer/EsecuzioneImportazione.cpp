// The import run, from the checks of the archive folder to the success notice.
#include "importer/EsecuzioneImportazione.h"

#include "importer/Importatore.h"
#include "importer/LettoreInterscambio.h"
#include "importer/Piattaforma.h"
#include "nvdb/Database.h"

#include <cstdio>
#include <unistd.h>

namespace {

// A unique name in the run's private folder: "NV", a hexadecimal number, ".tmp".
std::string NomeFileScambio() {
    char nome[32];
    std::snprintf(nome, sizeof nome, "NV%X.tmp", static_cast<unsigned>(getpid()));
    return nome;
}

bool ProgrammaEseguibile(const std::string &percorso) {
    return EsisteFile(percorso) && access(percorso.c_str(), X_OK) == 0;
}

} // namespace

EsecuzioneImportazione::EsecuzioneImportazione(ImpostazioniImportatore impostazioni,
                                               InterfacciaEsecuzione &interfaccia, std::string cartellaProgramma)
    : impostazioni_(std::move(impostazioni)), interfaccia_(interfaccia),
      cartellaProgramma_(std::move(cartellaProgramma)) {}

EsecuzioneImportazione::Esito EsecuzioneImportazione::Esegui(const std::string &cartellaArchivi) {
    // Folder and database checks: nothing is touched when one fails.
    if (cartellaArchivi.empty()) {
        interfaccia_.MessaggioErrore("E' necessario specificare la cartella contenente gli archivi di Tessiro");
        return Esito::Interrotta;
    }
    const std::string percorsoDatabase = UnisciPercorso(cartellaArchivi, "Tessiro.fdb");
    if (!EsisteFile(percorsoDatabase)) {
        interfaccia_.MessaggioErrore("Archivi non trovati nella cartella specificata");
        return Esito::Interrotta;
    }

    // The exporter writes the interchange file into a folder of the run that
    // only this user can reach; until it runs, no file exists there.
    fileScambio_ = UnisciPercorso(CreaCartellaTemporaneaPrivata("importa_quarvo-"), NomeFileScambio());
    const std::string esportatore = UnisciPercorso(cartellaProgramma_, NomeEseguibile("Travaso"));
    if (!ProgrammaEseguibile(esportatore) || !interfaccia_.EseguiEsportatore(esportatore, {fileScambio_})) {
        interfaccia_.MessaggioErrore(
            "Impossibile eseguire il programma di estrazione dei dati dall'archivio di Velmo");
        return Esito::Interrotta;
    }
    if (!EsisteFile(fileScambio_)) {
        interfaccia_.MessaggioErrore("Impossibile trovare il risultato della prima parte: non sono stati trovati "
                                     "i dati estratti da Velmo");
        return Esito::Interrotta;
    }

    LettoreInterscambio file(fileScambio_);
    AmbienteImportazione ambiente;
    ambiente.ImpostaIntervallo = [this](int totale) { interfaccia_.ImpostaRangeAvanzamento(totale); };
    ambiente.ImpostaPosizione = [this](int posizione) { interfaccia_.MostraAvanzamento(posizione); };
    ambiente.MessaggioErrore = [this](const std::string &testo) { interfaccia_.MessaggioErrore(testo); };
    ambiente.TerminaProcesso = [this](int codice) { interfaccia_.TerminaProcesso(codice); };
    Importatore importatore(ambiente);
    importatore.LeggiTotaleRecord(file);

    importatore.BaseDati = NVDB::CreateDatabaseFirebird("", percorsoDatabase, impostazioni_.utente,
                                                        impostazioni_.password, "");
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    database.Connect();
    database.BeginTransaction();
    interfaccia_.IniziaAttesa();

    // Clean-up, master tables, customers, suppliers and agents.
    importatore.PulisciTabelle();
    importatore.LeggiFlagReparto(file);
    importatore.ImportaTabellaAspettoBeni(file);
    importatore.ImportaBancheAppoggio(file);
    importatore.ImportaTabellaCausaliTrasporto(file);
    importatore.ImportaCondPag(file);
    importatore.ImportaTabellaIVA(file);
    importatore.ImportaTabellaProduttori(file);
    importatore.ImportaTabellaVettori(file);
    importatore.ImportaCausPrim(file);
    importatore.ImportaTabellaContiCorrenti(file);
    importatore.ImportaCliFor(file);
    importatore.ImportaAgenti(file);
    importatore.ImportaLinkAgentiCliFor(file);
    database.Commit();
    database.BeginTransaction();

    // Warehouse and print layouts.
    importatore.ImportaMagazzino(file);
    importatore.ImportaBarcodeMagazzino(file);
    importatore.ImportaGiornaleMagazzino(file);
    importatore.ImportaLinkMagazzinoFornitori(file);
    importatore.ImportaDistinteMagazzino(file);
    importatore.ImportaStampaPersonalizzata(file);
    importatore.ImportaStampaPersonalizzata2(file);
    database.Commit();
    database.BeginTransaction();

    // Documents, each kind of header followed by its rows, and the two
    // document sequences.
    importatore.MaxIdDocumento = 0;
    importatore.MaxIdRigaDocumento = 0;
    importatore.ImportaTestataFattAcc(file);
    importatore.ImportaRighe(file, "RIGHE_FATT_ACC", "RigheFattAcc");
    importatore.ImportaTestataFatture(file);
    importatore.ImportaRighe(file, "RIGHE_FATTURE", "RigheFatture");
    importatore.ImportaTestataBolle(file);
    importatore.ImportaRighe(file, "RIGHE_DDT", "RigheBolle");
    importatore.ImportaTestataOrdCli(file);
    importatore.ImportaRighe(file, "RIGHE_ORD_CLI", "RigheOrdCli");
    importatore.ImportaTestataPreventivi(file);
    importatore.ImportaRighe(file, "RIGHE_PREVENTIVI", "RighePreventivi");
    importatore.ImportaTestataDocGen1(file);
    importatore.ImportaRighe(file, "RIGHE_DOC_GEN1", "RigheDocGen1");
    importatore.ImportaTestataOrdForn(file);
    importatore.ImportaRighe(file, "RIGHE_ORD_FORN", "RigheOrdForn");
    database.Execute("ALTER SEQUENCE GEN_TESTATA_DOCUMENTI_ID RESTART WITH " +
                     std::to_string(importatore.MaxIdDocumento));
    database.Execute("ALTER SEQUENCE GEN_RIGHE_DOCUMENTI_ID RESTART WITH " +
                     std::to_string(importatore.MaxIdRigaDocumento));
    database.Commit();
    database.BeginTransaction();

    // Accounting entries and document counters.
    importatore.ImportaPrimanotaDocumenti(file);
    importatore.ImportaPrimanotaMovimenti(file);
    importatore.ImportaProgrDocumenti(file);
    database.Commit();
    database.BeginTransaction();

    database.UpdateIndexStatistics();
    database.Commit();
    database.Disconnect();

    interfaccia_.MessaggioInformazione("L'importazione dati e' terminata con successo");
    return Esito::Completata;
}
