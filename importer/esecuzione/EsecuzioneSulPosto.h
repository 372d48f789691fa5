// The in-place run, for Tessiro on a server on another computer: its backup
// is the safety copy, then the clean-up and the import change Tessiro itself;
// a stop from the clean-up on names the copy (ArrestoConCopia).
#pragma once

#include "importer/esecuzione/PassiMigrazione.h"

#include <string>

EsitoMigrazione MigraSulPosto(PassiMigrazione &passi, const std::string &percorsoDatabase,
                              const std::string &cartellaArchivi, const std::string &percorsoCopia,
                              RapportoMigrazione &rapporto);
