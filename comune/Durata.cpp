// Durations as the programs show them.
#include "comune/Durata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Measures with a clock that doesn't jump when the system time is changed, and writes seconds as
// text in two forms.
double SecondiDa(std::chrono::steady_clock::time_point inizio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

std::string DurataLeggibile(double secondi) {
    // Rounded before the form is chosen, so 59.6 gives \"1 min 00 s\" and not \"60 s\"; negative
    // times count as 0.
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

std::string SecondiConDecimale(double secondi, int larghezza) {
    char testo[64];
    std::snprintf(testo, sizeof testo, "%*.1f s", larghezza, secondi);
    return testo;
}
