// The import run, from the checks of the archive folder to the success notice.
#include "importer/EsecuzioneImportazione.h"

#include "importer/Importatore.h"
#include "importer/LettoreInterscambio.h"
#include "importer/Piattaforma.h"
#include "nvdb/Database.h"

#include <chrono>
#include <cstdio>
#include <iterator>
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

using Orologio = std::chrono::steady_clock;

double SecondiDa(Orologio::time_point inizio) {
    return std::chrono::duration<double>(Orologio::now() - inizio).count();
}

// The sections in the order of the file, in the groups committed together.
// The clean-up and the department flag come first; each document header is
// followed by its rows, and the two document sequences close their group.
struct SezioneSemplice {
    const char *sezione;
    void (Importatore::*importa)(LettoreInterscambio &);
};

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

const SezioneSemplice kMagazzino[] = {
    {"Magazzino", &Importatore::ImportaMagazzino},
    {"BarcodeMagazzino", &Importatore::ImportaBarcodeMagazzino},
    {"GiornaleMagazzino", &Importatore::ImportaGiornaleMagazzino},
    {"LinkMagazzinoFornitori", &Importatore::ImportaLinkMagazzinoFornitori},
    {"DistinteMagazzino", &Importatore::ImportaDistinteMagazzino},
    {"StampaPersonalizzata", &Importatore::ImportaStampaPersonalizzata},
    {"StampaPersonalizzata2", &Importatore::ImportaStampaPersonalizzata2},
};

struct Documento {
    const char *testata;
    void (Importatore::*importaTestata)(LettoreInterscambio &);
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
    const auto inizioEsportazione = Orologio::now();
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

    const double secondiEsportazione = SecondiDa(inizioEsportazione);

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

    const auto inizioImportazione = Orologio::now();
    std::vector<SezioneEseguita> sezioni;
    auto importa = [&](const char *sezione, auto &&chiamata) {
        const auto inizio = Orologio::now();
        const int prima = importatore.ContatoreAvanzamento;
        chiamata();
        sezioni.push_back({sezione, importatore.ContatoreAvanzamento - prima, SecondiDa(inizio)});
    };
    auto importaGruppo = [&](const SezioneSemplice *gruppo, std::size_t quante) {
        for (std::size_t i = 0; i < quante; ++i)
            importa(gruppo[i].sezione, [&] { (importatore.*gruppo[i].importa)(file); });
        database.Commit();
        database.BeginTransaction();
    };

    importatore.PulisciTabelle();
    importatore.LeggiFlagReparto(file);
    importaGruppo(kAnagrafiche, std::size(kAnagrafiche));
    importaGruppo(kMagazzino, std::size(kMagazzino));

    importatore.MaxIdDocumento = 0;
    importatore.MaxIdRigaDocumento = 0;
    for (const auto &documento : kDocumenti) {
        importa(documento.testata, [&] { (importatore.*documento.importaTestata)(file); });
        importa(documento.sezioneRighe,
                [&] { importatore.ImportaRighe(file, documento.tabellaRighe, documento.sezioneRighe); });
    }
    database.Execute("ALTER SEQUENCE GEN_TESTATA_DOCUMENTI_ID RESTART WITH " +
                     std::to_string(importatore.MaxIdDocumento));
    database.Execute("ALTER SEQUENCE GEN_RIGHE_DOCUMENTI_ID RESTART WITH " +
                     std::to_string(importatore.MaxIdRigaDocumento));
    database.Commit();
    database.BeginTransaction();

    importaGruppo(kPrimaNota, std::size(kPrimaNota));
    const double secondiImportazione = SecondiDa(inizioImportazione);

    const auto inizioStatistiche = Orologio::now();
    database.UpdateIndexStatistics();
    database.Commit();
    const double secondiStatistiche = SecondiDa(inizioStatistiche);

    resoconto_ = CalcolaResoconto(database, sezioni);
    resoconto_.secondiEsportazione = secondiEsportazione;
    resoconto_.secondiImportazione = secondiImportazione;
    resoconto_.secondiStatistiche = secondiStatistiche;
    database.Disconnect();

    interfaccia_.MessaggioSuccesso("L'importazione dati e' terminata con successo", resoconto_.Testo());
    return Esito::Completata;
}
