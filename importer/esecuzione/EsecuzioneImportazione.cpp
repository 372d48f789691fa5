// The import run, from the checks of the archive folder to the success notice.
#include "importer/esecuzione/EsecuzioneImportazione.h"

#include "comune/Durata.h"
#include "importer/esecuzione/EsecuzioneAccanto.h"
#include "importer/esecuzione/EsecuzioneSulPosto.h"
#include "importer/esecuzione/EsportazioneInCorso.h"
#include "importer/esecuzione/RapportoMigrazione.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/interscambio/FileInScrittura.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/ControlloInstallazione.h"
#include "importer/tessiro/CopiaSicurezza.h"
#include "importer/tessiro/FileTessiro.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "importer/tessiro/NuovoTessiro.h"
#include "importer/tessiro/PresaTessiro.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// The first line of a completed migration's notice.
const char *const MESSAGGIO_SUCCESSO = "L'importazione dati è terminata con successo";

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
            for (const std::string &nome :
                 {NomeCopiaSicurezza(marca), NomeCopiaFdb(marca), NomeRapportoMigrazione(marca),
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

// Tessiro's file as the run found it before the export.
struct TessiroTrovato {
    FileTessiro file;
    bool locale = false;          // the file is seen here (through a server the path may be the server's)
    std::string percorsoDatabase; // the real file where it is seen here, otherwise the name the server knows
    SceltaInstallazione scelta;   // the way, and why it goes in place
};

// A run killed or a computer stopped left its journal: it is finished or
// undone first (a swap cut between its renames leaves no Tessiro.fdb), as
// long as no run still going holds Tessiro. Tessiro's file as it is then.
FileTessiro RiprendiInterrotte(const ContestoMigrazione &contesto, const std::string &cartellaArchivi,
                               FileTessiro file) {
    if (!CiSonoGiornaliInterrotti(file.cartella) || (file.esiste && !TessiroLibero(contesto.impostazioni, file.reale)))
        return file;
    const std::string ripresa = RiprendiMigrazioniInterrotte(file.cartella);
    file = RisolviTessiro(cartellaArchivi);
    // Through a server, the run that left it also left Tessiro reserved to itself.
    if (!contesto.impostazioni.server.empty() && file.esiste) RimettiInLinea(contesto.impostazioni, file.reale);
    if (!ripresa.empty()) contesto.interfaccia.Avviso(ripresa);
    return file;
}

// Folder and database checks: nothing is touched when one fails, and the
// run ends after its message (none returned).
std::optional<TessiroTrovato> TrovaTessiro(const ContestoMigrazione &contesto, const TracciaTessiro &traccia,
                                           const std::string &cartellaArchivi) {
    if (cartellaArchivi.empty()) {
        contesto.Errore("È necessario specificare la cartella contenente gli archivi di Tessiro");
        return std::nullopt;
    }
    TessiroTrovato trovato;
    // The real file behind Tessiro.fdb: the new file, the copy and the
    // journal go beside it, and the swap replaces it where it is.
    trovato.file = RiprendiInterrotte(contesto, cartellaArchivi, RisolviTessiro(cartellaArchivi));
    // Through a server the path is the server's: only the server can tell
    // whether the file is there, and it does when the run attaches.
    trovato.locale = trovato.file.esiste;
    if (contesto.impostazioni.server.empty() && !trovato.locale) {
        contesto.Errore("Archivi non trovati nella cartella specificata");
        return std::nullopt;
    }
    trovato.percorsoDatabase = trovato.locale ? trovato.file.reale : trovato.file.nome;
    // Whatever would keep the swap from its promise stops the run here,
    // before the export.
    trovato.scelta = ControllaInstallazione(contesto.impostazioni, trovato.file);
    if (!trovato.scelta.rifiuto.empty()) {
        contesto.Errore(traccia.ConStato(trovato.scelta.rifiuto));
        return std::nullopt;
    }
    if (!trovato.scelta.avviso.empty()) contesto.interfaccia.Avviso(trovato.scelta.avviso);
    return trovato;
}

// The exporter writes the interchange file into a folder of the run that
// only this user can reach; until it runs, no file exists there. It is
// started on a thread of its own (none when it is not there to run: the
// folder is removed again and the run ends after its message).
std::unique_ptr<EsportazioneInCorso> AvviaEstrazione(const ContestoMigrazione &contesto,
                                                     const std::string &cartellaScambio,
                                                     const std::string &fileScambio) {
    const std::string esportatore = UnisciPercorso(contesto.cartellaProgramma, NomeEseguibile("Travaso"));
    contesto.Fase(FaseEsecuzione::Estrazione);
    if (!ProgrammaEseguibile(esportatore)) {
        RimuoviCartellaSeVuota(cartellaScambio);
        contesto.Errore(MESSAGGIO_ESPORTATORE_NON_AVVIATO);
        return nullptr;
    }
    return std::make_unique<EsportazioneInCorso>(contesto.interfaccia, esportatore, fileScambio);
}

// In the handler of a stop of the way: the report says how the run ended
// (`scrivi` writes it) and the stop goes on, its message closed with
// Tessiro's state where it does not say it yet.
[[noreturn]] void ArrestoNelRapporto(const TracciaTessiro &traccia, RapportoMigrazione &rapporto,
                                     const std::function<void()> &scrivi) {
    try {
        throw;
    } catch (const RunInterrotta &) {
        // A user's stop always comes before Tessiro is touched (in place, it
        // is wrapped with the copy's name).
        rapporto.esito = MESSAGGIO_INTERROTTA;
        scrivi();
        throw;
    } catch (const ArrestoConCopia &arresto) {
        rapporto.esito = arresto.what(); // its text ends with Tessiro's state and the way back
        scrivi();
        throw;
    } catch (const ArrestoImportazione &arresto) {
        rapporto.esito = traccia.ConStato(arresto.what());
        scrivi();
        throw ArrestoImportazione(rapporto.esito, arresto.CodiceUscita());
    } catch (...) {
        // Every other stop's message ends with what the user has now.
        rapporto.esito = traccia.ConStato(TestoEccezioneCorrente());
        scrivi();
        throw std::runtime_error(rapporto.esito);
    }
}

} // namespace

EsecuzioneImportazione::EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                                               std::string cartellaProgramma)
    : contesto_(std::move(impostazioni), std::move(interfaccia), std::move(cartellaProgramma)),
      traccia_(contesto_.interfaccia.CambiaStatoTessiro) {}

const Resoconto &EsecuzioneImportazione::Riepilogo() const {
    static const Resoconto nessuno;
    return risultati_.resoconto ? *risultati_.resoconto : nessuno;
}

// A run, in this order:
//  1. The archive folder and Tessiro's file (a journal left by a run cut
//     short finished or undone first), and whatever would keep the swap from
//     its promise: a failure ends the run after its message, nothing touched.
//  2. The phases the run will go through, said to the program around it.
//  3. The exporter starts writing the interchange file, on a thread of its
//     own; when it cannot be started the run ends. The run goes on once the
//     file is there or the exporter has ended.
//  4. The moment that names the run's files, and with it the run report's
//     name, is taken: from here on every outcome is written down.
//  5. The way: the new Tessiro built beside the user's and swapped in
//     (MigraAccanto) or, for a server on another computer, Tessiro changed
//     in place after a backup (MigraSulPosto); its check pass follows the
//     file while the exporter writes it.
//  6. The report written, a completed migration's notice in it (a
//     rehearsal's is its own), and the notice shown.
// An export that gave no file ends the run in 5 as before the report: its
// message shown, the report's empty file removed, nothing touched. Any other
// stop in 5 is written in the report, its message closed with Tessiro's
// state, and leaves by its exception. Every way out waits for the exporter.
EsecuzioneImportazione::Esito EsecuzioneImportazione::Esegui(const std::string &cartellaArchivi) {
    RapportoMigrazione rapporto;
    rapporto.inizio = std::time(nullptr);
    contesto_.cronometro->Azzera();
    traccia_.Azzera();
    risultati_ = RisultatiMigrazione();

    const std::optional<TessiroTrovato> trovato = TrovaTessiro(contesto_, traccia_, cartellaArchivi);
    if (!trovato) return Esito::Interrotta;
    const bool accanto = trovato->scelta.accanto;
    contesto_.interfaccia.FasiPreviste(
        FasiDellEsecuzione(accanto, contesto_.opzioni.verifica, contesto_.opzioni.prova));

    const std::string cartellaScambio = CreaCartellaTemporaneaPrivata("importa_quarvo-");
    risultati_.fileScambio = UnisciPercorso(cartellaScambio, NomeFileScambio());
    const std::unique_ptr<EsportazioneInCorso> esportazione =
        AvviaEstrazione(contesto_, cartellaScambio, risultati_.fileScambio);
    if (!esportazione) return Esito::Interrotta;
    // Tessiro is held only once the exporter writes (in the window, once the
    // user has confirmed its start), not while it waits for the user.
    try {
        AttendiFileInScrittura(*esportazione->Scrittura(), contesto_.interfaccia.InterruzioneRichiesta);
    } catch (...) {
        esportazione->Attendi();
        RimuoviCartellaSeVuota(cartellaScambio);
        throw;
    }

    const LuoghiMigrazione luoghi{cartellaArchivi, risultati_.fileScambio,
                                  MarcaLibera(cartellaArchivi, trovato->file.cartella), esportazione->Scrittura()};
    const std::string percorsoRapporto = UnisciPercorso(cartellaArchivi, NomeRapportoMigrazione(luoghi.marca));
    rapporto.avviso = trovato->scelta.avviso;
    rapporto.tessiro = trovato->percorsoDatabase;
    try {
        const FineVia fine =
            accanto ? MigraAccanto(contesto_, luoghi, trovato->file, traccia_, risultati_)
                    : MigraSulPosto(contesto_, luoghi, trovato->percorsoDatabase,
                                    UnisciPercorso(trovato->locale ? trovato->file.cartella : cartellaArchivi,
                                                   NomeCopiaSicurezza(luoghi.marca)),
                                    traccia_, risultati_);
        const bool riuscita = fine.esito == Esito::Completata;
        rapporto.esito = riuscita && !contesto_.opzioni.prova ? AvvisoRiuscita(percorsoRapporto) : fine.testo;
        ScriviRapporto(rapporto, percorsoRapporto, cartellaArchivi, accanto);
        if (riuscita) contesto_.interfaccia.MigrazioneRiuscita(Riuscita(rapporto.esito, cartellaArchivi));
        return fine.esito;
    } catch (const EsportazioneFallita &fallita) {
        esportazione->Attendi();
        std::remove(percorsoRapporto.c_str()); // taken empty by MarcaLibera, nothing written in it
        RimuoviCartellaSeVuota(cartellaScambio);
        contesto_.Errore(fallita.what());
        return Esito::Interrotta;
    } catch (...) {
        esportazione->Attendi();
        // A stop during the export leaves nothing of it behind.
        RimuoviCartellaSeVuota(cartellaScambio);
        ArrestoNelRapporto(traccia_, rapporto,
                           [&] { ScriviRapporto(rapporto, percorsoRapporto, cartellaArchivi, accanto); });
    }
}

void EsecuzioneImportazione::ScriviRapporto(RapportoMigrazione &rapporto, const std::string &percorso,
                                            const std::string &cartellaArchivi, bool accanto) {
    rapporto.fine = std::time(nullptr);
    contesto_.cronometro->Chiudi();
    rapporto.fasi = contesto_.cronometro->TempiPerIlRapporto();
    rapporto.copia = traccia_.Copia();
    if (!rapporto.copia.empty()) rapporto.comeTornare = ComeTornareAllaCopia(rapporto.copia, cartellaArchivi);
    // In place the copy is the backup, made before Tessiro was written.
    rapporto.sulPosto = !accanto && !rapporto.copia.empty();
    // The anomalies the user accepted; those declined are in the outcome.
    const EsitoControllo &controllo = risultati_.controllo.esito;
    if (!risultati_.controllo.AnomalieRifiutate() && controllo.Anomalie.Totale > 0)
        rapporto.anomalie = controllo.Anomalie.Testo();
    if (risultati_.resoconto) rapporto.riepilogo = risultati_.resoconto->TestoConTitolo();
    if (Verificata()) rapporto.verifica = risultati_.verifica.Testo();
    if (ScriviRapportoMigrazione(percorso, rapporto)) risultati_.rapporto = percorso;
}

// What came over, in how long, where the old data and the report are.
std::string EsecuzioneImportazione::AvvisoRiuscita(const std::string &percorsoRapporto) const {
    double secondi = 0;
    for (const auto &fase : contesto_.cronometro->Tempi()) secondi += fase.second;
    return std::string(MESSAGGIO_SUCCESSO) + " in " + DurataLeggibile(secondi) +
           ".\n\nSono arrivati in Tessiro: " + Riepilogo().InParole() + ".\n" +
           Riepilogo().ConteggiSpiegati(Verificata() ? risultati_.verifica.totale : "") +
           "\n\nCopia di sicurezza dei dati di prima: " + traccia_.Copia() +
           "\nRapporto della migrazione: " + percorsoRapporto;
}

FineRiuscita EsecuzioneImportazione::Riuscita(const std::string &testo, const std::string &cartellaArchivi) const {
    FineRiuscita fine;
    fine.testo = testo;
    fine.dettagli = Riepilogo().Testo() + (Verificata() ? "\n" + risultati_.verifica.Testo() : "");
    fine.copia = contesto_.opzioni.prova ? "" : traccia_.Copia();
    fine.rapporto = risultati_.rapporto;
    fine.cartellaArchivi = cartellaArchivi;
    fine.prova = contesto_.opzioni.prova;
    return fine;
}
