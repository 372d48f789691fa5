// The importer without a window:
//   importa_quarvo --batch [--cartella DIR] [--reparto si|no] [--verifica]
// The same run as the window's, with the exporter in batch mode, progress on
// the terminal and messages on standard error; exit code 0 on success and 3 on
// every error stop, the checks before the database is touched included.
// Ctrl-C or SIGTERM stops the run at its next step with exit code 4.
// With --verifica a completed import is then verified (verifica_migrazione)
// and the verdict ends the summary: exit code 1 when Tessiro differs from the
// archive, 3 when the verification could not be done. The codes are the
// table the three programs share (comune/CodiciUscita.h).
#pragma once

#include "importer/gui/RigaDiComando.h"

int EseguiModalitaBatch(const OpzioniImportatore &opzioni);
