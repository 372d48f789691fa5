// What an import run asks of the program around it (the window, the batch
// mode, a test): a set of callbacks, each of which may be left empty; the run
// then does without it (InterfacciaCompleta). The run and the section imports never end the
// process and never show a stop themselves: a stop is an exception
// (ArrestoImportazione for a fault of the file, any other for the database)
// that the program around the run shows and turns into its exit code.
#pragma once

#include "importer/interfaccia/Arresti.h"
#include "importer/interfaccia/StatoTessiro.h"

#include <functional>
#include <string>
#include <vector>

// The phases of a run, in their order, as the user waits for them.
enum class FaseEsecuzione {
    Estrazione,   // the exporter reads Velmo's archive
    Controllo,    // the interchange file is checked before Tessiro is touched
    Costruzione,  // the new Tessiro is made beside the user's, its migrated tables empty
    Copia,        // the safety copy of Tessiro (only where it is changed in place, on a remote server)
    Importazione, // the new Tessiro's tables emptied and filled
    Indici,       // the new Tessiro's indices over the imported rows built, by sorting
    Statistiche,  // the index statistics recomputed
    Verifica,     // the new Tessiro compared with the archive (when asked, and in a rehearsal)
    Sostituzione, // the new Tessiro takes the user's place; the old one becomes the safety copy
};
constexpr int NUMERO_FASI = static_cast<int>(FaseEsecuzione::Sostituzione) + 1;

// What the end of a completed run gives the program around it to show.
struct FineRiuscita {
    std::string testo;           // the notice: what came over, how long it took, the copy, the report
    std::string dettagli;        // the summary's table (and the verification's lines)
    std::string copia;           // the copy of the Tessiro of before (empty for a rehearsal)
    std::string rapporto;        // the run report's path (empty when none was written)
    std::string cartellaArchivi; // Tessiro's archive folder, for the way back
    bool prova = false;
};

struct InterfacciaEsecuzione {
    // A check failed before the database was touched (modal error box).
    std::function<void(const std::string &testo)> MessaggioErrore;
    // The success notice, with the run's summary as details the user can read
    // and copy.
    std::function<void(const std::string &testo, const std::string &dettagli)> MessaggioSuccesso;
    // The same with what a window offers from it (the report, the way back);
    // used instead of MessaggioSuccesso when given.
    std::function<void(const FineRiuscita &fine)> MigrazioneRiuscita;
    // Starts the exporter at its full path with the arguments and waits for
    // it; false when it could not be started.
    std::function<bool(const std::string &programma, const std::vector<std::string> &argomenti)> EseguiEsportatore;
    // The progress range (the file's total line) and a new position to show,
    // during the import; the program around the run takes them as the
    // import's AvanzamentoFase (records done of the total).
    std::function<void(int totale)> ImpostaIntervallo;
    std::function<void(int posizione)> ImpostaPosizione;
    // The work of the current phase: `fatti` units of `totale` (0 when the
    // total is not known), in the phase's unit (UnitaFase). Called at every
    // step of the phase, several times a second; the receiver keeps the
    // latest and shows it at its own pace, so a call costs next to nothing.
    std::function<void(long long fatti, long long totale)> AvanzamentoFase;
    // The check pass found anomalies, values the import stores otherwise than
    // the file says (`elenco`: their count and list). True to import them so;
    // false (or no callback) to stop with nothing touched.
    std::function<bool(const std::string &elenco)> AccettaAnomalie;
    // The phases the run will go through, in order, said once at its start
    // (before the first phase begins).
    std::function<void(const std::vector<FaseEsecuzione> &fasi)> FasiPreviste;
    // A new phase of the run begins.
    std::function<void(FaseEsecuzione fase)> IniziaFase;
    // From the connection on, the user sees that the program is busy until
    // the run returns or is left by an exception.
    std::function<void()> IniziaAttesa;
    // Called by the run right before it begins to change Tessiro (the swap,
    // or the in-place clean-up), where a stop would no longer leave it as it
    // was: the program may hold the run there while it asks the user whether
    // to stop. The run asks InterruzioneRichiesta right after.
    std::function<void()> PrimaDiModificare;
    // The run brought Tessiro to a new state (StatoTessiro).
    std::function<void(StatoTessiro stato)> CambiaStatoTessiro;
    // A notice that needs no answer (leftovers of an interrupted run removed).
    std::function<void(const std::string &testo)> Avviso;
    // Whether the user asked to stop the run ("Interrompi", Ctrl-C, SIGTERM);
    // the run asks at its progress steps and leaves by RunInterrotta.
    std::function<bool()> InterruzioneRichiesta;
};

// `interfaccia` with every empty callback given what its absence means above:
// no message, no notice and no progress shown; MigrazioneRiuscita shows
// MessaggioSuccesso; the exporter not started; the anomalies declined; a
// stop never asked. The run completes the interface it receives, once, and
// then calls each callback as it is.
InterfacciaEsecuzione InterfacciaCompleta(InterfacciaEsecuzione interfaccia);

// What the user is told after a stop they asked for.
extern const char *const MESSAGGIO_INTERROTTA;

// Throws RunInterrotta when the program around the run asked to stop.
void ControllaInterruzione(const InterfacciaEsecuzione &interfaccia);

// A progress step of the current phase: AvanzamentoFase when given, then
// ControllaInterruzione.
void AvanzaFase(const InterfacciaEsecuzione &interfaccia, long long fatti, long long totale);
