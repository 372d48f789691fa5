// A whole verification: every comparison of a migrated Tessiro database with
// the Velmo archive, several at a time when there are cores for them, and
// the report a company keeps (per difference a line, per table its counts,
// what cannot be checked value by value, and a last line with the verdict),
// the same line for line however many ran at once.
#pragma once

#include "verifier/Confronto.h"

#include <cstddef>
#include <functional>
#include <memory>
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

// Called as each comparison starts with how many are done, how many there
// are and its name; last with every one done and no name.
using AvanzamentoVerifica = std::function<void(int fatti, int totale, const std::string &nome)>;

// Another attachment to the Tessiro compared, connected, for a worker of its
// own (Firebird runs the statements of one attachment one at a time).
using AttaccoTessiro = std::function<std::unique_ptr<NVDB::fb::Attachment>()>;

// How many comparisons run at once: `richiesti` when above 0, otherwise as
// many as the machine has cores; at least 1, at most `confronti`.
int LavoratoriVerifica(int richiesti, std::size_t confronti);

// Runs the comparisons, with Tessiro's columns as its catalogue declares
// them, and writes to `resoconto`, in the comparisons' order, each one's
// lines (the differences; per column, the empty archive values Tessiro
// holds as its default), then what was not compared value by value, the
// totals and the verdict. With `lavoratori` above 1 and `attacca` given,
// that many comparisons run at once, each worker on an attachment of its
// own (the first on `tessiro`), all sharing the archive one at a time; the
// progress then comes in the order they start (a worker whose attachment
// fails takes none). Throws what Confronta throws for the first comparison,
// in their order, that failed (no other one is started after a failure).
EsitoVerifica Verifica(archive::Database &archivio, NVDB::fb::Attachment &tessiro,
                       const std::vector<Confronto> &confronti, std::ostream &resoconto,
                       const AvanzamentoVerifica &avanzamento = {}, int lavoratori = 1,
                       const AttaccoTessiro &attacca = {});

// Whether the migration took departments from the warehouse locations: an
// article in Tessiro has one (the import leaves every department at 0
// otherwise).
bool RepartiDaCollocazioni(NVDB::fb::Attachment &tessiro);

} // namespace verifica
