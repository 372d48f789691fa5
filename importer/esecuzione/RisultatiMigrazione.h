// What a run gives back: each step returns its own part, and the run's top
// and its two ways gather them here as they come, so that a stop still
// leaves what the steps before it gave (the report and the program around
// the run read them after a stop too). Where Tessiro is and its copy are
// kept apart, in TracciaTessiro.
#pragma once

#include "importer/esecuzione/VerificaMigrazione.h"
#include "importer/sezioni/ControlloInterscambio.h"
#include "importer/sezioni/Resoconto.h"

#include <optional>
#include <string>

enum class EsitoMigrazione {
    Interrotta, // a check failed before the database was touched
    Completata, // everything committed (and swapped in, unless a rehearsal), the success notice confirmed
};

// What the check pass gives, once it let the run go on or ask: its findings
// (the anomalies accepted among them) and the user's answer.
struct ControlloFatto {
    EsitoControllo esito;
    // The report's outcome when the user declined the anomalies (nothing was
    // touched); empty when the run goes on.
    std::string rifiuto;
    bool AnomalieRifiutate() const { return !rifiuto.empty(); }
};

struct RisultatiMigrazione {
    std::string fileScambio;            // the interchange file (empty before the exporter ran)
    ControlloFatto controllo;           // what the check pass found, and the answer on the anomalies
    std::optional<Resoconto> resoconto; // what the import left in the database, read back after its commit
    EsitoVerificaMigrazione verifica;   // Errore and no verdict when none was asked
    std::string fileProva;              // the rehearsal's kept file
    std::string rapporto;               // the run report (empty when none was written)
};

// How one of the two ways ended, for the run's top.
struct FineVia {
    EsitoMigrazione esito;
    // The report's outcome: the message of a failed check, the anomalies
    // declined, a rehearsal's notice; empty for a completed migration, whose
    // notice the top writes.
    std::string testo;
};
