// Every Tessiro table the import fills, compared with the archive: the rows
// that must arrive (the exporter's joins drop orphans, the four print-layout
// rows it skips, the counters recomputed from the headers) and the value of
// every column the import maps, plus the identifiers the import gives
// itself and the sequences it restarts.
// The mapping is read here on its own, never from the interchange file's
// layout (comune/TracciatoInterscambio.h) or the importer's descriptions: a
// second opinion.
#pragma once

#include "verifier/Confronto.h"

#include <vector>

namespace verifica {

// `reparto`: the run answered that warehouse locations hold departments.
std::vector<Confronto> ConfrontiTessiro(bool reparto);

// The comparisons of the first group of the run only (master tables,
// customers and suppliers, agents), for runs that stop after committing it.
std::vector<Confronto> ConfrontiPrimoGruppo();

} // namespace verifica
