// What the user is shown of a run's progress, kept from the run's callbacks
// by the window and by the batch mode alike: the phase and its number among
// the phases the run goes through, the work done of the phase's total, and
// the time left to the end of the run (the current phase at its own pace,
// the phases still to come from their usual cost for the file's size, scaled
// by how fast this machine did the phases behind).
//
// The run reports from its own thread and the window reads from its own: a
// report only stores numbers under a lock, so it costs the run next to
// nothing however often it comes.
#pragma once

#include "importer/interfaccia/InterfacciaEsecuzione.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct IstantaneaAvanzamento {
    bool iniziata = false; // false before the first phase
    FaseEsecuzione fase = FaseEsecuzione::Estrazione;
    int numeroFase = 0;               // from 1
    int numeroFasi = 0;               // the phases the run is expected to go through
    long long fatti = 0;              // of the current phase, in its unit
    long long totale = 0;             // 0: not known (the gauge just moves)
    double secondiRimasti = -1;       // to the end of the run; < 0 while it cannot be estimated
    double secondiTrascorsi = 0;      // since the run's first phase began
    double frazioneTotale = 0;        // of the whole run, 0 to 1: it never goes back
    std::vector<FaseEsecuzione> fasi; // the run's phases, in order
    // The phase's work in words of its own, shown instead of `fatti` and
    // `totale` (the export's records read or written, as the exporter's
    // window says them, where the gauge adds the two up); empty otherwise.
    std::string conteggio;

    // "Fase 2 di 6: Controllo dei dati estratti".
    std::string Titolo() const;
    // "12,5 MB di 2,0 GB - tempo rimasto circa 3 min 05 s": the work done of
    // the total in the phase's unit and the time left, each when known.
    std::string Dettaglio() const;
    // The work done of the phase's total in its unit, without the time left
    // (none for a phase whose steps mean nothing to a user).
    std::string Lavoro() const;
    // "Trascorsi 1 min 05 s - rimasti circa 2 min 10 s".
    std::string Tempi() const;
};

class StatoAvanzamento {
public:
    using Orologio = std::chrono::steady_clock;

    // The phases a run goes through unless it says otherwise: a phase that
    // begins joins the list, and one that was skipped (a later one began
    // first) leaves it.
    static std::vector<FaseEsecuzione> FasiUsuali();

    explicit StatoAvanzamento(std::vector<FaseEsecuzione> fasiPreviste = FasiUsuali());

    // The phases the run said it goes through: the list from here on (a
    // phase that begins outside it still joins it).
    void ImpostaFasi(std::vector<FaseEsecuzione> fasi);
    void IniziaFase(FaseEsecuzione fase, Orologio::time_point adesso = Orologio::now());
    void Avanza(long long fatti, long long totale, Orologio::time_point adesso = Orologio::now());

    IstantaneaAvanzamento Istantanea(Orologio::time_point adesso = Orologio::now()) const;

    // The current phase's work in words of its own (IstantaneaAvanzamento::
    // conteggio), until the next phase begins.
    void ImpostaConteggio(std::string conteggio);

    // The size of the interchange file, from which the phases to come are
    // estimated (the check pass reports it as its total).
    void ImpostaDimensioneFile(long long byte);

    // For each phase begun: its seconds (to the next phase's start, the last
    // one's to now), and the longest wait between two of its reports (its
    // start, its steps, the start of the next phase): how long a window fed
    // by the run could have gone without news; and where that wait began,
    // the steps done of the total then.
    struct FaseMisurata {
        FaseEsecuzione fase;
        double secondi = 0;
        double attesaPiuLunga = 0;
        long long fatti = 0, totale = 0;
    };
    std::vector<FaseMisurata> FasiMisurate(Orologio::time_point adesso = Orologio::now()) const;

private:
    double SecondiStimati(FaseEsecuzione fase) const; // for the whole phase, at the reference pace
    double Fattore(Orologio::time_point adesso) const;

    mutable std::mutex mutex_;
    std::vector<FaseEsecuzione> fasi_;
    bool fasiDette_ = false; // the run said its phases: none leaves the list
    bool iniziata_ = false;
    FaseEsecuzione fase_ = FaseEsecuzione::Estrazione;
    Orologio::time_point inizioFase_;
    long long fatti_ = 0, totale_ = 0;
    std::string conteggio_;
    // The first report with work done: the pace is measured from there, so
    // that a slow start (the clean-up before the first record) does not count.
    bool primoPasso_ = false;
    Orologio::time_point tempoPrimoPasso_;
    long long fattiPrimoPasso_ = 0;
    long long dimensioneFile_ = 0;
    // The phases behind, measured: their seconds and their estimate.
    double secondiMisurati_ = 0, secondiStimatiFatti_ = 0;
    Orologio::time_point ultimoResoconto_;
    std::vector<FaseMisurata> misure_;
    void Resoconto(Orologio::time_point adesso);
    // The size of the interchange file, or while the exporter runs its
    // estimate from the rows it reads.
    long long Dimensione() const;
    long long dimensioneStimata_ = 0;
    Orologio::time_point inizioRun_;
    // The time left as last shown: it counts down, drops at once when the
    // estimate does, and climbs at most a tenth a second when it grows, so
    // that a new phase's first, rough pace does not make it jump.
    mutable double rimastiMostrati_ = -1;
    mutable Orologio::time_point quandoMostrati_;
    mutable double frazioneMostrata_ = 0;
};

// The run's progress callbacks (IniziaFase, ImpostaIntervallo,
// ImpostaPosizione, AvanzamentoFase) set to report to `stato`; the others are
// left as they are.
void CollegaAvanzamento(InterfacciaEsecuzione &interfaccia, std::shared_ptr<StatoAvanzamento> stato);

// Starts the exporter at `programma` with `argomenti` (which include the
// descriptor option, --avanzamento-fd DESCRITTORE_AVANZAMENTO, where its
// form wants it) and waits for it, its steps going to `stato` as the export
// phase's progress; as EseguiProgrammaConCanale otherwise.
bool EseguiEsportatoreConAvanzamento(const std::string &programma, const std::vector<std::string> &argomenti,
                                     std::shared_ptr<StatoAvanzamento> stato, const std::function<bool()> &interrompi);

// The exporter's progress lines ("lettura N T" while it reads the archive,
// "scrittura N T" while it writes the file) as the steps of the export
// phase: one gauge over both, each row read and each record written a step,
// the records to write counted as many as the rows to read until the writing
// says its total. The count under the gauge is the stage's own, in the
// exporter's words: "Record letti: N di T", then "Record scritti: N di T".
class AvanzamentoEsportazione {
public:
    explicit AvanzamentoEsportazione(std::shared_ptr<StatoAvanzamento> stato) : stato_(std::move(stato)) {}
    // A line of the exporter's; any other text is left aside.
    void Riga(const std::string &riga);

private:
    std::shared_ptr<StatoAvanzamento> stato_;
    long long totaleLettura_ = 0;
};
