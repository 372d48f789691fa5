// The run report that every migration reaching the check of its file leaves
// beside the safety copy (migrazione-AAAAMMGG-HHMMSS.txt): start and end,
// the outcome, the anomalies accepted, the summary, the copy and how to go
// back to it, and the time of each phase. The run gives it every text; the
// report only lays them out.
#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

struct RapportoMigrazione {
    std::time_t inizio = 0;
    std::time_t fine = 0;
    std::string esito;                                // the success notice, or the stop's message
    std::string anomalie;                             // the anomalies accepted, one per line; empty when none
    std::string riepilogo;                            // Resoconto::TestoConTitolo() of a run that got that far
    std::string copia;                                // the safety copy's path; empty when none was made
    std::string comeTornare;                          // how to go back to the copy (ComeTornareAllaCopia)
    std::string tessiro;                              // the database file the run worked on (links followed)
    std::string avviso;                               // why the run went in place on a server of this computer
    bool sulPosto = false;                            // Tessiro changed in place (remote server), the copy a backup
    std::string verifica;                             // the verification's lines; empty when none ran
    std::vector<std::pair<std::string, double>> fasi; // name and seconds, in run order

    std::string Testo() const;
};

// "migrazione-AAAAMMGG-HHMMSS.txt" for a marca of MarcaTemporale.
std::string NomeRapportoMigrazione(const std::string &marca);

// Writes the report (UTF-8 text); false when the file could not be written.
bool ScriviRapportoMigrazione(const std::string &percorso, const RapportoMigrazione &rapporto);
