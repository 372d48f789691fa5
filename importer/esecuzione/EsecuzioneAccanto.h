// The run that builds the new Tessiro beside the user's and swaps it in:
// Tessiro held from the check to the swap, the new file built, filled and
// (when asked) verified, then put in the place of Tessiro.fdb with the
// user's file kept as the safety copy. Any stop before the swap removes the
// new file and leaves Tessiro as it was; a rehearsal does all but the swap.
#pragma once

#include "importer/esecuzione/ContestoMigrazione.h"
#include "importer/esecuzione/RisultatiMigrazione.h"
#include "importer/esecuzione/TracciaTessiro.h"
#include "importer/tessiro/FileTessiro.h"

// `file`: Tessiro's file, its real path followed. What the steps give is
// gathered into `risultati`; Tessiro's state and the copy go into `traccia`.
FineVia MigraAccanto(const ContestoMigrazione &contesto, const LuoghiMigrazione &luoghi, const FileTessiro &file,
                     TracciaTessiro &traccia, RisultatiMigrazione &risultati);
