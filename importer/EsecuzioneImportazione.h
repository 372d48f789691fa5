// The import run: the checks before the database is touched, the exporter
// run, the check of the whole file, then the new Tessiro built beside the
// user's, the clean-up and the section imports into it in file order with
// the commits between their groups, the document sequences, the index
// statistics, when asked the verification of the new file, and the swap
// that puts it in the place of Tessiro.fdb (the user's file becomes the
// safety copy). Tessiro is held from the check to the swap; any stop before
// the swap removes the new file and leaves Tessiro as it was. A rehearsal
// does all but the swap. Where Tessiro is on a server on another computer
// (its folder is not reachable from here) the run changes it in place after
// a backup, as the only way there. From the interchange file on it writes
// the run report into the archive folder, whatever the outcome. It needs no
// display: the window and the batch mode give it their callbacks
// (InterfacciaEsecuzione).
#pragma once

#include "importer/AperturaTessiro.h"
#include "importer/ControlloInterscambio.h"
#include "importer/InterfacciaEsecuzione.h"
#include "importer/Piattaforma.h"
#include "importer/RapportoMigrazione.h"
#include "importer/Resoconto.h"
#include "importer/VerificaMigrazione.h"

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

class PresaTessiro;

// The first line of a completed migration's notice.
extern const char *const MESSAGGIO_SUCCESSO;

class EsecuzioneImportazione {
public:
    enum class Esito {
        Interrotta, // a check failed before the database was touched
        Completata, // everything committed (and swapped in, unless a rehearsal), the success notice confirmed
    };

    // cartellaProgramma: the importer's own folder, where the exporter is.
    EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                           std::string cartellaProgramma);

    // A failed check returns Interrotta after its message (also a folder
    // without room for the new file); any later stop leaves by an exception,
    // Tessiro unchanged and the new file removed. Only the in-place run on a
    // remote server stops with ArrestoConCopia naming the copy from the
    // clean-up on.
    Esito Esegui(const std::string &cartellaArchivi);

    void ImpostaOpzioni(const OpzioniEsecuzione &opzioni) { opzioni_ = opzioni; }

    // The verification of the last run (stato Errore and no verdict when
    // none was asked).
    const EsitoVerificaMigrazione &Verifica() const { return verifica_; }
    bool Verificata() const { return !verifica_.verdetto.empty(); }

    // The rehearsal's kept file (empty when none).
    const std::string &FileProva() const { return fileProva_; }

    // The interchange file of the last run (empty before the exporter ran).
    const std::string &FileScambio() const { return fileScambio_; }

    // What the completed run left in the database, read back after its commit.
    const Resoconto &Riepilogo() const { return resoconto_; }

    // The safety copy (the user's file before the swap, or the backup of an
    // in-place run) and the run report of the last run (empty when none was
    // written).
    const std::string &CopiaSicurezza() const { return copia_; }
    const std::string &Rapporto() const { return rapporto_; }

    // What the check pass of the last run found (the anomalies accepted among them).
    const EsitoControllo &Controllo() const { return controllo_; }

    // Where the free space for the copy is read (the disk's by default).
    void ImpostaSpazioLibero(FunzioneSpazioLibero spazioLibero) { spazioLibero_ = std::move(spazioLibero); }

private:
    // The message of a failed check, when the program around the run shows one.
    void Errore(const std::string &testo) const;
    void Fase(FaseEsecuzione fase) const;

    // The check pass on the interchange file with Tessiro's columns; false
    // when the user declined the anomalies (the report says so).
    bool Controlla(NVDB::DatabaseBase &catalogo, RapportoMigrazione &rapporto);

    // The clean-up and the import into the connected database of
    // `importatore` with a transaction begun, then the summary read back.
    void Importa(Importatore &importatore, LettoreInterscambio &file, RapportoMigrazione &rapporto);

    // The new Tessiro beside the user's, its import, verification and swap.
    Esito MigraAccanto(const std::string &percorsoDatabase, const std::string &cartellaArchivi,
                       const std::string &marca, RapportoMigrazione &rapporto);
    // The part of it after the hold and the check.
    Esito CostruisciImportaSostituisci(PresaTessiro &presa, const std::string &percorsoDatabase,
                                       const std::string &cartellaArchivi, const std::string &marca,
                                       const std::string &percorsoNuovo, RapportoMigrazione &rapporto);
    // Tessiro on a server on another computer: the backup, then the import
    // into Tessiro itself.
    Esito MigraSulPosto(const std::string &percorsoDatabase, const std::string &cartellaArchivi,
                        const std::string &percorsoCopia, RapportoMigrazione &rapporto);

    ImpostazioniImportatore impostazioni_;
    InterfacciaEsecuzione interfaccia_;
    std::string cartellaProgramma_;
    std::string fileScambio_;
    Resoconto resoconto_;
    std::string copia_;
    std::string rapporto_;
    EsitoControllo controllo_;
    FunzioneSpazioLibero spazioLibero_;
    OpzioniEsecuzione opzioni_;
    EsitoVerificaMigrazione verifica_;
    std::string fileProva_;
};
