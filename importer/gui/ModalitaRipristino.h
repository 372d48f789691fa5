// The way back after a migration, without a window:
//   importa_quarvo --ripristina COPIA [--cartella DIR]
// puts the database of a safety copy in place of Tessiro.fdb in the folder
// (Tessiro's archive folder from its settings when none is given); exit code
// 0 when done, 3 with the reason when the copy is missing or damaged or the
// database is in use. The command line is read with the others
// (RigaDiComando).
#pragma once

#include "importer/gui/RigaDiComando.h"

int EseguiRipristino(const OpzioniImportatore &opzioni);
