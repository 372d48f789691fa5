// What both ways of a migration share: the user's settings and choices, the
// callbacks of the program around the run, what each run leaves for the
// caller (the interchange file, the check's findings, the summary, the copy,
// the verification), and the steps written once for both: the check pass,
// and the clean-up with the section imports and the summary read back.
#pragma once

#include "importer/tessiro/AperturaTessiro.h"
#include "importer/sezioni/ControlloInterscambio.h"
#include "importer/esecuzione/FasiEsecuzione.h"
#include "importer/interfaccia/InterfacciaEsecuzione.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/esecuzione/RapportoMigrazione.h"
#include "importer/sezioni/Resoconto.h"
#include "importer/esecuzione/VerificaMigrazione.h"

#include <memory>
#include <string>

class Importatore;
class LettoreInterscambio;

namespace NVDB {
class DatabaseBase;
}

// What the user asked of the run beyond the migration itself.
struct OpzioniEsecuzione {
    bool verifica = false;      // verify the new Tessiro before it takes the user's place
    bool prova = false;         // a rehearsal: everything but the swap, with the verification
    bool conservaProva = false; // the rehearsal's file stays as Tessiro-prova-AAAAMMGG-HHMMSS.fdb
};

enum class EsitoMigrazione {
    Interrotta, // a check failed before the database was touched
    Completata, // everything committed (and swapped in, unless a rehearsal), the success notice confirmed
};

// The first line of a completed migration's notice.
extern const char *const MESSAGGIO_SUCCESSO;

struct PassiMigrazione {
    PassiMigrazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                    std::string cartellaProgramma);

    // The message of a failed check, when the program around the run shows one.
    void Errore(const std::string &testo) const;
    // The same, with the sentence of Tessiro's state at its end.
    void ErroreConStato(const std::string &testo) const;
    // Right before Tessiro is changed: the program around the run may hold
    // it there (PrimaDiModificare); a stop asked meanwhile is taken.
    void PrimaDiModificare() const;
    // The run brought Tessiro to `stato`; `copia` once there is one.
    void CambiaStatoTessiro(StatoTessiro stato);
    // `testo` with the sentence of Tessiro's state at its end.
    std::string ConStato(const std::string &testo) const;
    void Fase(FaseEsecuzione fase) const;

    // The check pass on the interchange file with Tessiro's columns; false
    // when the user declined the anomalies (the report says so).
    bool Controlla(NVDB::DatabaseBase &catalogo, RapportoMigrazione &rapporto);

    // The clean-up and the import into the connected database of
    // `importatore` with a transaction begun, then the summary read back.
    void Importa(Importatore &importatore, LettoreInterscambio &file);

    // The import's reader and progress range, from the file's header and
    // the records the check pass counted.
    void PreparaImportatore(Importatore &importatore, LettoreInterscambio &file) const;

    // The phases the run goes through, said to the program around it.
    void Fasi(const std::vector<FaseEsecuzione> &fasi) const;

    const ImpostazioniImportatore impostazioni;
    // Every phase the run enters, here or in the section imports, is timed
    // here: the interface's IniziaFase goes through it.
    const std::shared_ptr<CronometroFasi> cronometro;
    const InterfacciaEsecuzione interfaccia;
    const std::string cartellaProgramma; // the importer's own folder, where the exporter is
    FunzioneSpazioLibero spazioLibero;   // where the free space is read (the disk's by default)
    OpzioniEsecuzione opzioni;

    // What the last run left.
    std::string fileScambio;          // the interchange file (empty before the exporter ran)
    EsitoControllo controllo;         // what the check pass found, the anomalies accepted among them
    Resoconto resoconto;              // what the completed run left in the database
    std::string copia;                // the safety copy: the user's file before the swap, or an in-place run's backup
    EsitoVerificaMigrazione verifica; // Errore and no verdict when none was asked
    std::string fileProva;            // the rehearsal's kept file
    StatoTessiro statoTessiro = StatoTessiro::Intatto;
    bool anomalieRifiutate = false; // the user declined the anomalies: nothing was touched
};
