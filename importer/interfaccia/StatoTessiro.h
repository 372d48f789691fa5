// Where a run has brought the user's Tessiro: set by the run at the moments
// that change it, read by every message that ends a run (its last sentence
// says what the user has now) and by the window, which asks whether to stop
// only while a stop still leaves Tessiro as it was.
#pragma once

#include <string>

enum class StatoTessiro {
    Intatto,         // nothing done yet: the run has not taken hold of Tessiro
    Tenuto,          // held by the run (no one else may attach), not changed
    InCostruzione,   // the new file is being built and filled beside it, Tessiro not changed
    ScambioIniziato, // the swap has begun: from here on it is not stopped
    Sostituito,      // the new Tessiro is in the user's place, the old one is the copy
    CopiaFatta,      // in place: the backup is made, Tessiro not written yet
    ScrittoSulPosto, // in place: the clean-up and the import write Tessiro itself
};

// The last sentence of a message that ends a run in this state; `copia` is
// the safety copy where there is one (in place, the lines that tell how to
// go back to it follow the sentence).
std::string FraseStatoTessiro(StatoTessiro stato, const std::string &copia = "");
