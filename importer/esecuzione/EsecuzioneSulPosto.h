// The in-place run, for Tessiro on a server on another computer: its backup
// is the safety copy, then the clean-up and the import change Tessiro itself;
// a stop from the clean-up on names the copy (ArrestoConCopia).
#pragma once

#include "importer/esecuzione/ContestoMigrazione.h"
#include "importer/esecuzione/RisultatiMigrazione.h"
#include "importer/esecuzione/TracciaTessiro.h"

#include <string>

// What the steps give is gathered into `risultati`; Tessiro's state and the
// copy go into `traccia`.
FineVia MigraSulPosto(const ContestoMigrazione &contesto, const LuoghiMigrazione &luoghi,
                      const std::string &percorsoDatabase, const std::string &percorsoCopia, TracciaTessiro &traccia,
                      RisultatiMigrazione &risultati);
