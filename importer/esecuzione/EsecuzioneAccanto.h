// The run that builds the new Tessiro beside the user's and swaps it in:
// Tessiro held from the check to the swap, the new file built, filled and
// (when asked) verified, then put in the place of Tessiro.fdb with the
// user's file kept as the safety copy. Any stop before the swap removes the
// new file and leaves Tessiro as it was; a rehearsal does all but the swap.
#pragma once

#include "importer/tessiro/FileTessiro.h"
#include "importer/esecuzione/PassiMigrazione.h"

#include <string>

// marca: the moment that names the new file and the copy.
EsitoMigrazione MigraAccanto(PassiMigrazione &passi, const FileTessiro &file, const std::string &cartellaArchivi,
                             const std::string &marca, RapportoMigrazione &rapporto);
