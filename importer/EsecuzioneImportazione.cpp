// The import run, from the checks of the archive folder to the success notice.
#include "importer/EsecuzioneImportazione.h"

#include "comune/Durata.h"
#include "importer/Arresti.h"
#include "importer/CopiaSicurezza.h"
#include "importer/EsecuzioneAccanto.h"
#include "importer/EsecuzioneSulPosto.h"
#include "importer/NuovoTessiro.h"
#include "importer/PresaTessiro.h"
#include "importer/Piattaforma.h"
#include "importer/TestoEccezione.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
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

// The run's private folder goes when the exporter left nothing in it.
void RimuoviCartellaSeVuota(const std::string &cartella) {
    std::error_code errore;
    if (std::filesystem::is_empty(cartella, errore)) std::filesystem::remove(cartella, errore);
}

// The moment that names the copy, the new file and the report: now, or the
// first later second whose names are all free in the folder.
std::string MarcaLibera(const std::string &cartellaArchivi) {
    for (std::time_t quando = std::time(nullptr);; ++quando) {
        const std::string marca = MarcaTemporale(quando);
        bool libera = true;
        for (const std::string &nome : {NomeCopiaSicurezza(marca), NomeCopiaFdb(marca), NomeRapportoMigrazione(marca),
                                        NomeTessiroInCostruzione(marca), NomeTessiroProva(marca)})
            libera = libera && !std::filesystem::exists(UnisciPercorso(cartellaArchivi, nome));
        if (libera) return marca;
    }
}

} // namespace

EsecuzioneImportazione::EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                                               std::string cartellaProgramma)
    : passi_(std::move(impostazioni), std::move(interfaccia), std::move(cartellaProgramma)) {}

EsecuzioneImportazione::Esito EsecuzioneImportazione::Esegui(const std::string &cartellaArchivi) {
    const std::time_t inizio = std::time(nullptr);
    passi_.copia.clear();
    rapporto_.clear();
    passi_.fileProva.clear();
    passi_.verifica = EsitoVerificaMigrazione();

    // Folder and database checks: nothing is touched when one fails.
    if (cartellaArchivi.empty()) {
        passi_.Errore("E' necessario specificare la cartella contenente gli archivi di Tessiro");
        return Esito::Interrotta;
    }
    const std::string percorsoDatabase = PercorsoTessiro(cartellaArchivi);
    // Through a server the path is the server's: only the server can tell
    // whether the file is there, and it does when the run attaches.
    const bool locale = EsisteFile(percorsoDatabase);
    if (passi_.impostazioni.server.empty() && !locale) {
        passi_.Errore("Archivi non trovati nella cartella specificata");
        return Esito::Interrotta;
    }
    // A run killed before its swap left its new file: Tessiro is the old one.
    // They are a killed run's only while no one holds Tessiro: a run that
    // still goes keeps its own.
    if (locale && TessiroLibero(passi_.impostazioni, percorsoDatabase)) {
        const std::string avanzi = RimuoviAvanziMigrazioneInterrotta(cartellaArchivi);
        if (!avanzi.empty()) {
            // Through a server, the run that left them also left Tessiro
            // reserved to itself.
            if (!passi_.impostazioni.server.empty()) RimettiInLinea(passi_.impostazioni, percorsoDatabase);
            if (passi_.interfaccia.Avviso) passi_.interfaccia.Avviso(avanzi);
        }
    }

    // The exporter writes the interchange file into a folder of the run that
    // only this user can reach; until it runs, no file exists there. Without
    // a file the folder is removed again.
    const std::string cartellaScambio = CreaCartellaTemporaneaPrivata("importa_quarvo-");
    passi_.fileScambio = UnisciPercorso(cartellaScambio, NomeFileScambio());
    const std::string esportatore = UnisciPercorso(passi_.cartellaProgramma, NomeEseguibile("Travaso"));
    const auto inizioEsportazione = std::chrono::steady_clock::now();
    passi_.Fase(FaseEsecuzione::Estrazione);
    bool avviato = false;
    try {
        avviato = ProgrammaEseguibile(esportatore) && passi_.interfaccia.EseguiEsportatore &&
                  passi_.interfaccia.EseguiEsportatore(esportatore, {passi_.fileScambio});
    } catch (...) {
        RimuoviCartellaSeVuota(cartellaScambio);
        throw;
    }
    if (!avviato) {
        RimuoviCartellaSeVuota(cartellaScambio);
        passi_.Errore("Impossibile eseguire il programma di estrazione dei dati dall'archivio di Velmo");
        return Esito::Interrotta;
    }
    if (!EsisteFile(passi_.fileScambio)) {
        RimuoviCartellaSeVuota(cartellaScambio);
        passi_.Errore("Impossibile trovare il risultato della prima parte: non sono stati trovati "
                      "i dati estratti da Velmo");
        return Esito::Interrotta;
    }

    // From here on every outcome is written down beside the copy.
    RapportoMigrazione rapporto;
    rapporto.inizio = inizio;
    rapporto.fasi.emplace_back("estrazione da Velmo", SecondiDa(inizioEsportazione));
    const std::string marca = MarcaLibera(cartellaArchivi);
    const std::string percorsoRapporto = UnisciPercorso(cartellaArchivi, NomeRapportoMigrazione(marca));
    auto scriviRapporto = [&] {
        rapporto.fine = std::time(nullptr);
        rapporto.copia = passi_.copia;
        if (!passi_.copia.empty()) rapporto.comeTornare = ComeTornareAllaCopia(passi_.copia, cartellaArchivi);
        if (Verificata()) rapporto.verifica = passi_.verifica.Testo();
        if (ScriviRapportoMigrazione(percorsoRapporto, rapporto)) rapporto_ = percorsoRapporto;
    };
    try {
        const Esito esito = locale
                                ? MigraAccanto(passi_, percorsoDatabase, cartellaArchivi, marca, rapporto)
                                : MigraSulPosto(passi_, percorsoDatabase, cartellaArchivi,
                                                UnisciPercorso(cartellaArchivi, NomeCopiaSicurezza(marca)), rapporto);
        scriviRapporto();
        if (esito == Esito::Completata && passi_.interfaccia.MessaggioSuccesso)
            passi_.interfaccia.MessaggioSuccesso(
                rapporto.esito, passi_.resoconto.Testo() + (Verificata() ? "\n" + passi_.verifica.Testo() : ""));
        return esito;
    } catch (const RunInterrotta &) {
        // A user's stop always comes before Tessiro is touched (in place, it
        // is wrapped with the copy's name).
        rapporto.esito = MESSAGGIO_INTERROTTA;
        scriviRapporto();
        throw;
    } catch (...) {
        rapporto.esito = TestoEccezioneCorrente();
        scriviRapporto();
        throw;
    }
}
