// Where a run has brought the user's Tessiro, and its safety copy once there
// is one. The steps that change either move it and it tells the program
// around the run (CambiaStatoTessiro); every message that ends the run reads
// it for its last sentence, whichever step the run stopped in: the swap knows
// the copy before it may fail, so the stop can name it.
#pragma once

#include "importer/interfaccia/StatoTessiro.h"

#include <functional>
#include <string>

class TracciaTessiro {
public:
    explicit TracciaTessiro(std::function<void(StatoTessiro stato)> annuncia) : annuncia_(std::move(annuncia)) {}

    // A new run: Tessiro untouched, no copy.
    void Azzera();
    void Cambia(StatoTessiro stato);
    // The safety copy of the user's data (the file before the swap, or an
    // in-place run's backup).
    void Copia(const std::string &copia) { copia_ = copia; }

    StatoTessiro Stato() const { return stato_; }
    const std::string &Copia() const { return copia_; }

    // `testo` with the sentence of Tessiro's state at its end.
    std::string ConStato(const std::string &testo) const;

private:
    std::function<void(StatoTessiro stato)> annuncia_;
    StatoTessiro stato_ = StatoTessiro::Intatto;
    std::string copia_;
};
