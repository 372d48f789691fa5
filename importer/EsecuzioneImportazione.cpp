// The import run, from the checks of the archive folder to the success notice.
#include "importer/EsecuzioneImportazione.h"

#include "importer/Importatore.h"
#include "importer/ImportazioneInOrdine.h"
#include "importer/LettoreInterscambio.h"
#include "importer/Piattaforma.h"
#include "nvdb/Database.h"

#include <chrono>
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

double SecondiDa(std::chrono::steady_clock::time_point inizio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

} // namespace

EsecuzioneImportazione::EsecuzioneImportazione(ImpostazioniImportatore impostazioni,
                                               InterfacciaEsecuzione interfaccia, std::string cartellaProgramma)
    : impostazioni_(std::move(impostazioni)), interfaccia_(std::move(interfaccia)),
      cartellaProgramma_(std::move(cartellaProgramma)) {}

void EsecuzioneImportazione::Fase(FaseEsecuzione fase) const {
    if (interfaccia_.IniziaFase)
        interfaccia_.IniziaFase(fase);
}

void EsecuzioneImportazione::Errore(const std::string &testo) const {
    if (interfaccia_.MessaggioErrore)
        interfaccia_.MessaggioErrore(testo);
}

EsecuzioneImportazione::Esito EsecuzioneImportazione::Esegui(const std::string &cartellaArchivi) {
    // Folder and database checks: nothing is touched when one fails.
    if (cartellaArchivi.empty()) {
        Errore("E' necessario specificare la cartella contenente gli archivi di Tessiro");
        return Esito::Interrotta;
    }
    const std::string percorsoDatabase = UnisciPercorso(cartellaArchivi, "Tessiro.fdb");
    // Through a server the path is the server's: only the server can tell
    // whether the file is there, and it does when the run attaches.
    if (impostazioni_.server.empty() && !EsisteFile(percorsoDatabase)) {
        Errore("Archivi non trovati nella cartella specificata");
        return Esito::Interrotta;
    }

    // The exporter writes the interchange file into a folder of the run that
    // only this user can reach; until it runs, no file exists there.
    fileScambio_ = UnisciPercorso(CreaCartellaTemporaneaPrivata("importa_quarvo-"), NomeFileScambio());
    const std::string esportatore = UnisciPercorso(cartellaProgramma_, NomeEseguibile("Travaso"));
    const auto inizioEsportazione = std::chrono::steady_clock::now();
    Fase(FaseEsecuzione::Estrazione);
    if (!ProgrammaEseguibile(esportatore) || !interfaccia_.EseguiEsportatore ||
        !interfaccia_.EseguiEsportatore(esportatore, {fileScambio_})) {
        Errore("Impossibile eseguire il programma di estrazione dei dati dall'archivio di Velmo");
        return Esito::Interrotta;
    }
    if (!EsisteFile(fileScambio_)) {
        Errore("Impossibile trovare il risultato della prima parte: non sono stati trovati "
               "i dati estratti da Velmo");
        return Esito::Interrotta;
    }

    const double secondiEsportazione = SecondiDa(inizioEsportazione);

    LettoreInterscambio file(fileScambio_);
    Importatore importatore(interfaccia_);
    importatore.LeggiTotaleRecord(file);

    importatore.BaseDati = NVDB::CreateDatabaseFirebird(impostazioni_.server, PercorsoPerIlMotore(percorsoDatabase),
                                                        impostazioni_.utente,
                                                        impostazioni_.password, "");
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    database.Connect();
    database.BeginTransaction();
    if (interfaccia_.IniziaAttesa)
        interfaccia_.IniziaAttesa();
    Fase(FaseEsecuzione::Importazione);

    const ImportazioneEseguita eseguita = ImportaInOrdine(importatore, file);
    resoconto_ = CalcolaResoconto(database, eseguita.sezioni);
    resoconto_.secondiEsportazione = secondiEsportazione;
    resoconto_.secondiImportazione = eseguita.secondiImportazione;
    resoconto_.secondiStatistiche = eseguita.secondiStatistiche;
    database.Disconnect();

    if (interfaccia_.MessaggioSuccesso)
        interfaccia_.MessaggioSuccesso("L'importazione dati e' terminata con successo", resoconto_.Testo());
    return Esito::Completata;
}
