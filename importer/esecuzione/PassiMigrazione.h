// The steps that both ways of a migration share: the check pass and what its
// findings allow, the import's set-up, the clean-up with the section imports
// and the summary read back, and the end of a way at a failed check. Each
// reads the run's context and returns what it gives.
#pragma once

#include "importer/esecuzione/ContestoMigrazione.h"
#include "importer/esecuzione/RisultatiMigrazione.h"

#include <string>

class Importatore;
class LettoreInterscambio;

namespace NVDB {
class DatabaseBase;
}

// The check pass on the interchange file with Tessiro's columns (read from
// `catalogo`), following the file while the exporter writes it, then what
// its findings allow: a fault of the file (its structure, a value Tessiro
// cannot store) stops the run (ArrestoImportazione); anomalies are asked
// about (AccettaAnomalie). The exporter's failure and the user's stop come
// out of it as the file's reader throws them.
ControlloFatto Controlla(const ContestoMigrazione &contesto, NVDB::DatabaseBase &catalogo,
                         const std::shared_ptr<const ScritturaInCorso> &scrittura);

// The import's reader and progress range, from the file's header and the
// records the check pass counted.
void PreparaImportatore(Importatore &importatore, LettoreInterscambio &file, const EsitoControllo &controllo);

// The clean-up and the import into the connected database of `importatore`
// with a transaction begun, then the summary read back, with the anomalies
// the user accepted.
Resoconto Importa(const ContestoMigrazione &contesto, Importatore &importatore, LettoreInterscambio &file,
                  const EsitoControllo &controllo);

// A way ends at a failed check: its message shown, and the same for the report.
FineVia FermaConMessaggio(const ContestoMigrazione &contesto, const std::string &testo);
