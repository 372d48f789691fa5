// The import run, from the checks of the archive folder to the success notice.
#include "importer/esecuzione/EsecuzioneImportazione.h"

#include "comune/Durata.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/tessiro/ControlloInstallazione.h"
#include "importer/tessiro/CopiaSicurezza.h"
#include "importer/tessiro/FileTessiro.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "importer/esecuzione/EsecuzioneAccanto.h"
#include "importer/esecuzione/EsecuzioneSulPosto.h"
#include "importer/tessiro/NuovoTessiro.h"
#include "importer/tessiro/PresaTessiro.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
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
// first later second whose names are all free in both folders (the archive
// folder and the real file's). The report's name is taken at once (created
// empty, never replaced), so two runs of the same second get two.
std::string MarcaLibera(const std::string &cartellaArchivi, const std::string &cartellaReale) {
    for (std::time_t quando = std::time(nullptr);; ++quando) {
        const std::string marca = MarcaTemporale(quando);
        bool libera = true;
        for (const std::string &cartella : {cartellaArchivi, cartellaReale})
            for (const std::string &nome : {NomeCopiaSicurezza(marca), NomeCopiaFdb(marca), NomeRapportoMigrazione(marca),
                                            NomeTessiroInCostruzione(marca), NomeTessiroProva(marca)})
                libera = libera && !std::filesystem::exists(UnisciPercorso(cartella, nome));
        if (!libera) continue;
        const int rapporto = ::open(UnisciPercorso(cartellaArchivi, NomeRapportoMigrazione(marca)).c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (rapporto < 0 && errno == EEXIST) continue;
        if (rapporto >= 0) ::close(rapporto);
        return marca;
    }
}

} // namespace

EsecuzioneImportazione::EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                                               std::string cartellaProgramma)
    : passi_(std::move(impostazioni), std::move(interfaccia), std::move(cartellaProgramma)) {}

EsecuzioneImportazione::Esito EsecuzioneImportazione::Esegui(const std::string &cartellaArchivi) {
    const std::time_t inizio = std::time(nullptr);
    passi_.cronometro->Azzera();
    passi_.CambiaStatoTessiro(StatoTessiro::Intatto);
    passi_.anomalieRifiutate = false;
    passi_.copia.clear();
    rapporto_.clear();
    passi_.fileProva.clear();
    passi_.verifica = EsitoVerificaMigrazione();

    // Folder and database checks: nothing is touched when one fails.
    if (cartellaArchivi.empty()) {
        passi_.Errore("È necessario specificare la cartella contenente gli archivi di Tessiro");
        return Esito::Interrotta;
    }
    // The real file behind Tessiro.fdb: the new file, the copy and the
    // journal go beside it, and the swap replaces it where it is.
    FileTessiro file = RisolviTessiro(cartellaArchivi);
    // A run killed or a computer stopped left its journal: it is finished or
    // undone first (a swap cut between its renames leaves no Tessiro.fdb), as
    // long as no run still going holds Tessiro.
    if (CiSonoGiornaliInterrotti(file.cartella) &&
        (!file.esiste || TessiroLibero(passi_.impostazioni, file.reale))) {
        const std::string ripresa = RiprendiMigrazioniInterrotte(file.cartella);
        file = RisolviTessiro(cartellaArchivi);
        // Through a server, the run that left it also left Tessiro reserved to itself.
        if (!passi_.impostazioni.server.empty() && file.esiste) RimettiInLinea(passi_.impostazioni, file.reale);
        if (!ripresa.empty() && passi_.interfaccia.Avviso) passi_.interfaccia.Avviso(ripresa);
    }
    // Through a server the path is the server's: only the server can tell
    // whether the file is there, and it does when the run attaches.
    const bool locale = file.esiste;
    if (passi_.impostazioni.server.empty() && !locale) {
        passi_.Errore("Archivi non trovati nella cartella specificata");
        return Esito::Interrotta;
    }
    const std::string percorsoDatabase = locale ? file.reale : file.nome;
    // Whatever would keep the swap from its promise stops the run here,
    // before the export.
    const SceltaInstallazione scelta = ControllaInstallazione(passi_.impostazioni, file);
    if (!scelta.rifiuto.empty()) {
        passi_.ErroreConStato(scelta.rifiuto);
        return Esito::Interrotta;
    }
    if (!scelta.avviso.empty() && passi_.interfaccia.Avviso) passi_.interfaccia.Avviso(scelta.avviso);
    passi_.Fasi(FasiDellEsecuzione(scelta.accanto, passi_.opzioni.verifica, passi_.opzioni.prova));

    // The exporter writes the interchange file into a folder of the run that
    // only this user can reach; until it runs, no file exists there. Without
    // a file the folder is removed again.
    const std::string cartellaScambio = CreaCartellaTemporaneaPrivata("importa_quarvo-");
    passi_.fileScambio = UnisciPercorso(cartellaScambio, NomeFileScambio());
    const std::string esportatore = UnisciPercorso(passi_.cartellaProgramma, NomeEseguibile("Travaso"));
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
    const std::string marca = MarcaLibera(cartellaArchivi, file.cartella);
    const std::string percorsoRapporto = UnisciPercorso(cartellaArchivi, NomeRapportoMigrazione(marca));
    auto scriviRapporto = [&] {
        rapporto.fine = std::time(nullptr);
        passi_.cronometro->Chiudi();
        rapporto.fasi = passi_.cronometro->TempiPerIlRapporto();
        rapporto.copia = passi_.copia;
        if (!passi_.copia.empty()) rapporto.comeTornare = ComeTornareAllaCopia(passi_.copia, cartellaArchivi);
        if (Verificata()) rapporto.verifica = passi_.verifica.Testo();
        rapporto.avviso = scelta.avviso;
        rapporto.tessiro = percorsoDatabase;
        if (ScriviRapportoMigrazione(percorsoRapporto, rapporto)) rapporto_ = percorsoRapporto;
    };
    try {
        const Esito esito =
            scelta.accanto
                ? MigraAccanto(passi_, file, cartellaArchivi, marca, rapporto)
                : MigraSulPosto(passi_, percorsoDatabase, cartellaArchivi,
                                UnisciPercorso(locale ? file.cartella : cartellaArchivi, NomeCopiaSicurezza(marca)),
                                rapporto);
        // The success notice is written here for both ways (a rehearsal's is its own).
        if (esito == Esito::Completata && !passi_.opzioni.prova) {
            // The notice in the user's words: what came over, in how long, where the old data and the report are.
            double secondi = 0;
            for (const auto &fase : passi_.cronometro->Tempi()) secondi += fase.second;
            rapporto.esito = std::string(MESSAGGIO_SUCCESSO) + " in " + DurataLeggibile(secondi) +
                             ".\n\nSono arrivati in Tessiro: " + passi_.resoconto.InParole() + ".\n" +
                             passi_.resoconto.ConteggiSpiegati(Verificata() ? passi_.verifica.totale : "") +
                             "\n\nCopia di sicurezza dei dati di prima: " + passi_.copia +
                             "\nRapporto della migrazione: " + percorsoRapporto;
        }
        scriviRapporto();
        if (esito == Esito::Completata) {
            FineRiuscita fine;
            fine.testo = rapporto.esito;
            fine.dettagli = passi_.resoconto.Testo() + (Verificata() ? "\n" + passi_.verifica.Testo() : "");
            fine.copia = passi_.opzioni.prova ? "" : passi_.copia;
            fine.rapporto = rapporto_;
            fine.cartellaArchivi = cartellaArchivi;
            fine.prova = passi_.opzioni.prova;
            if (passi_.interfaccia.MigrazioneRiuscita)
                passi_.interfaccia.MigrazioneRiuscita(fine);
            else if (passi_.interfaccia.MessaggioSuccesso)
                passi_.interfaccia.MessaggioSuccesso(fine.testo, fine.dettagli);
        }
        return esito;
    } catch (const RunInterrotta &) {
        // A user's stop always comes before Tessiro is touched (in place, it
        // is wrapped with the copy's name).
        rapporto.esito = MESSAGGIO_INTERROTTA;
        scriviRapporto();
        throw;
    } catch (const ArrestoConCopia &arresto) {
        rapporto.esito = arresto.what(); // its text ends with Tessiro's state and the way back
        scriviRapporto();
        throw;
    } catch (const ArrestoImportazione &arresto) {
        rapporto.esito = passi_.ConStato(arresto.what());
        scriviRapporto();
        throw ArrestoImportazione(rapporto.esito, arresto.CodiceUscita());
    } catch (...) {
        // Every other stop's message ends with what the user has now.
        rapporto.esito = passi_.ConStato(TestoEccezioneCorrente());
        scriviRapporto();
        throw std::runtime_error(rapporto.esito);
    }
}
