// Where the run has brought Tessiro.
#include "importer/esecuzione/TracciaTessiro.h"

// Stores the new state before announcing it, and a reset empties the copy first, so the callback
// finds both current.
void TracciaTessiro::Azzera() {
    copia_.clear();
    Cambia(StatoTessiro::Intatto);
}

void TracciaTessiro::Cambia(StatoTessiro stato) {
    stato_ = stato;
    annuncia_(stato);
}

std::string TracciaTessiro::ConStato(const std::string &testo) const {
    return testo + "\n\n" + FraseStatoTessiro(stato_, copia_);
}
