// The import run: the checks before the database is touched, the exporter
// run, the connection, the clean-up and the section imports in file order
// with the commits between their groups, the document sequences, the index
// statistics and the success notice. It needs no display: the window and the
// batch mode give it their callbacks.
#pragma once

#include "importer/Resoconto.h"

#include <cstdint>
#include <string>
#include <vector>

// The database login the run attaches with (the importer's settings);
// everything the importer does with the database goes through it.
struct ImpostazioniImportatore {
    std::string utente = "NORVALE";
    std::string password = "pivra";
    // Empty: the database file is opened by the embedded engine; "host" or
    // "host/port": through the Firebird server there, which checks the login.
    std::string server;
};

// What the run asks of the window (or of the terminal in batch mode).
class InterfacciaEsecuzione {
public:
    virtual ~InterfacciaEsecuzione() = default;
    virtual void MessaggioErrore(const std::string &testo) = 0;
    virtual void MessaggioInformazione(const std::string &testo) = 0;
    // The success notice, with the run's summary as details the user can
    // read and copy (by default the notice alone).
    virtual void MessaggioSuccesso(const std::string &testo, const std::string & /*dettagli*/) {
        MessaggioInformazione(testo);
    }
    // Starts the exporter at its full path with the arguments and waits for
    // it; false when it could not be started.
    virtual bool EseguiEsportatore(const std::string &programma, const std::vector<std::string> &argomenti) = 0;
    // The progress range (the file's total line) and a new position to show.
    virtual void ImpostaRangeAvanzamento(int32_t range) = 0;
    virtual void MostraAvanzamento(int32_t valore) = 0;
    // From the connection on, the user sees that the program is busy until
    // the run returns or the process ends.
    virtual void IniziaAttesa() = 0;
    // Ends the process with the exit code (structure errors of the file).
    [[noreturn]] virtual void TerminaProcesso(int codice) = 0;
};

class EsecuzioneImportazione {
public:
    enum class Esito {
        Interrotta, // a check failed before the database was touched
        Completata, // everything committed, the success notice confirmed
    };

    // cartellaProgramma: the importer's own folder, where the exporter is.
    EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione &interfaccia,
                           std::string cartellaProgramma);

    Esito Esegui(const std::string &cartellaArchivi);

    // The interchange file of the last run (empty before the exporter ran).
    const std::string &FileScambio() const { return fileScambio_; }

    // What the completed run left in the database, read back after its commit.
    const Resoconto &Riepilogo() const { return resoconto_; }

private:
    ImpostazioniImportatore impostazioni_;
    InterfacciaEsecuzione &interfaccia_;
    std::string cartellaProgramma_;
    std::string fileScambio_;
    Resoconto resoconto_;
};
