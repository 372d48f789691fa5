// The batch mode's progress line.
#include "comune/RigaAvanzamento.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string DurataLeggibile(double secondi) {
    const long totale = std::lround(std::max(0.0, secondi));
    char testo[48];
    if (totale < 60)
        std::snprintf(testo, sizeof testo, "%ld s", totale);
    else if (totale < 3600)
        std::snprintf(testo, sizeof testo, "%ld min %02ld s", totale / 60, totale % 60);
    else
        std::snprintf(testo, sizeof testo, "%ld h %02ld min", totale / 3600, totale / 60 % 60);
    return testo;
}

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
