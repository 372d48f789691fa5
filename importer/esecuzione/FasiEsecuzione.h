// The table of a run's phases: each phase once, with its name on the screen,
// its name in the run report's table of times, the unit it counts its work
// in, whether the user may still stop the run during it, and how its cost is
// estimated before it begins. The window's list, the batch lines, the
// report's times and the benchmark's line for a program all come from it;
// the run says at its start which phases it will go through and enters each
// through one guard (CronometroFasi) that announces it and times it.
#pragma once

#include "importer/interfaccia/InterfacciaEsecuzione.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// What a phase counts its work in, as AvanzamentoFase reports it.
// Righe: the rows sorted into the indices built, a table's rows once per index.
enum class UnitaFase { Passi, Byte, Record, Tabelle, Righe };

struct DescrizioneFase {
    FaseEsecuzione fase;
    const char *nome;         // on the screen and in the batch lines
    const char *nomeRapporto; // in the report's and the summary's times
    UnitaFase unita;
    bool interrompibile; // a stop asked during it leaves Tessiro as it was
    // The usual seconds it takes for each megabyte of the interchange file,
    // measured with bench_migrazione (2 million records); a machine's own
    // pace scales them. 0: no estimate before it runs.
    double secondiPerMegabyte;
};

// Every phase, in the order a run goes through them.
const std::vector<DescrizioneFase> &TabellaFasi();
const DescrizioneFase &DescrizioneDellaFase(FaseEsecuzione fase);

// The short Italian text that names a phase in the window and in batch mode.
const char *NomeFase(FaseEsecuzione fase);
UnitaFase UnitaDellaFase(FaseEsecuzione fase);

// The phases of a run, in their order: beside Tessiro (`accanto`) or in
// place on a server, with the verification when asked or in a rehearsal,
// which has no swap.
std::vector<FaseEsecuzione> FasiDellEsecuzione(bool accanto, bool verifica, bool prova);

// The guard every phase is entered through: it announces the phase to the
// program around the run and times it, the phase ending where the next one
// begins (or at Chiudi). Used on the run's thread only.
class CronometroFasi {
public:
    using Orologio = std::chrono::steady_clock;

    void Inizia(FaseEsecuzione fase, Orologio::time_point adesso = Orologio::now());
    void Chiudi(Orologio::time_point adesso = Orologio::now());
    void Azzera();

    // The phases timed so far, in the order they ran, with their seconds
    // (the current one to now).
    std::vector<std::pair<FaseEsecuzione, double>> Tempi(Orologio::time_point adesso = Orologio::now()) const;
    // The same with the report's names.
    std::vector<std::pair<std::string, double>> TempiPerIlRapporto() const;

private:
    std::vector<std::pair<FaseEsecuzione, double>> chiuse_;
    bool aperta_ = false;
    FaseEsecuzione fase_ = FaseEsecuzione::Estrazione;
    Orologio::time_point inizio_;
};
