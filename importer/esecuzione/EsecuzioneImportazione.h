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

#include "importer/esecuzione/ContestoMigrazione.h"
#include "importer/esecuzione/RisultatiMigrazione.h"
#include "importer/esecuzione/TracciaTessiro.h"

#include <string>

struct RapportoMigrazione;

class EsecuzioneImportazione {
public:
    using Esito = EsitoMigrazione;

    // cartellaProgramma: the importer's own folder, where the exporter is.
    EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                           std::string cartellaProgramma);

    // A failed check returns Interrotta after its message (also a folder
    // without room for the new file); any later stop leaves by an exception,
    // Tessiro unchanged and the new file removed. Only the in-place run on a
    // remote server stops with ArrestoConCopia naming the copy from the
    // clean-up on.
    Esito Esegui(const std::string &cartellaArchivi);

    void ImpostaOpzioni(const OpzioniEsecuzione &opzioni) { contesto_.opzioni = opzioni; }

    // The verification of the last run (stato Errore and no verdict when
    // none was asked).
    const EsitoVerificaMigrazione &Verifica() const { return risultati_.verifica; }
    bool Verificata() const { return !risultati_.verifica.verdetto.empty(); }

    // The rehearsal's kept file (empty when none).
    const std::string &FileProva() const { return risultati_.fileProva; }

    // The interchange file of the last run (empty before the exporter ran).
    const std::string &FileScambio() const { return risultati_.fileScambio; }

    // What the completed run left in the database, read back after its commit.
    const Resoconto &Riepilogo() const;

    // The safety copy (the user's file before the swap, or the backup of an
    // in-place run) and the run report of the last run (empty when none was
    // written).
    const std::string &CopiaSicurezza() const { return traccia_.Copia(); }
    const std::string &Rapporto() const { return risultati_.rapporto; }

    // Whether the user declined the last run's anomalies (nothing was touched).
    bool AnomalieRifiutate() const { return risultati_.controllo.AnomalieRifiutate(); }

    // What the check pass of the last run found (the anomalies accepted
    // among them), once it let the run go on or ask about them.
    const EsitoControllo &Controllo() const { return risultati_.controllo.esito; }

    // Where the free space for the copy is read (the disk's by default).
    void ImpostaSpazioLibero(FunzioneSpazioLibero spazioLibero) { contesto_.spazioLibero = std::move(spazioLibero); }

private:
    // The run report completed from what the run gave (`accanto`: the way
    // it took), and written.
    void ScriviRapporto(RapportoMigrazione &rapporto, const std::string &percorso, const std::string &cartellaArchivi,
                        bool accanto);
    // The notice of a completed migration, in the user's words.
    std::string AvvisoRiuscita(const std::string &percorsoRapporto) const;
    // What the program around the run shows of a completed run.
    FineRiuscita Riuscita(const std::string &testo, const std::string &cartellaArchivi) const;

    ContestoMigrazione contesto_;
    TracciaTessiro traccia_;
    RisultatiMigrazione risultati_;
};
