// The batch mode's progress line.
#include "comune/RigaAvanzamento.h"

#include <cstdio>

// Builds the line in two parts: the count, then rate and time left, which need some records and
// some time elapsed.
std::string RigaAvanzamento(const char *azione, long fatti, long totale, double secondi, const char *cosa) {
    std::string riga =
        std::string(azione) + " " + std::to_string(fatti) + " di circa " + std::to_string(totale) + " " + cosa;
    if (fatti <= 0 || secondi <= 0) return riga;
    const double velocita = fatti / secondi;
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.0f", velocita);
    riga += std::string(" (") + testo + " record/s, ";
    if (fatti >= totale)
        riga += "quasi finito)";
    else
        riga += "circa " + DurataLeggibile((totale - fatti) / velocita) + " alla fine)";
    return riga;
}
