// A whole verification: every comparison of a migrated Tessiro database with
// the Velmo archive, run in turn, and the report a company keeps (per
// difference a line, per table its counts, what cannot be checked value by
// value, and a last line with the verdict).
#pragma once

#include "verifier/Confronto.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace verifica {

struct EsitoVerifica {
    long confrontate = 0;
    long mancanti = 0;
    long inPiu = 0;
    long valoriDiversi = 0;
    int tabelleConDifferenze = 0;

    long Differenze() const { return mancanti + inPiu + valoriDiversi; }
    // "Totale: N righe confrontate, M mancanti in Tessiro, E in più, D valori diversi".
    std::string Totale() const;
    // "Esito: ..." (the report's last line).
    std::string Verdetto() const;
};

// Called before each comparison with how many are done, how many there are
// and the next one's name.
using AvanzamentoVerifica = std::function<void(int fatti, int totale, const std::string &nome)>;

// Runs the comparisons in order, with Tessiro's columns as its catalogue
// declares them, writing each one's lines to `resoconto` as it ends (the
// differences; per column, the empty archive values Tessiro holds as its
// default), then what was not compared value by value, the totals and the
// verdict. Throws what Confronta throws.
EsitoVerifica Verifica(archive::Database &archivio, NVDB::fb::Attachment &tessiro,
                       const std::vector<Confronto> &confronti, std::ostream &resoconto,
                       const AvanzamentoVerifica &avanzamento = {});

// Whether the migration took departments from the warehouse locations: an
// article in Tessiro has one (the import leaves every department at 0
// otherwise).
bool RepartiDaCollocazioni(NVDB::fb::Attachment &tessiro);

} // namespace verifica
