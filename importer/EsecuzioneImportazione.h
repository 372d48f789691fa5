// The import run: the checks before the database is touched, the exporter
// run, the connection, the clean-up and the section imports in file order
// with the commits between their groups, the document sequences, the index
// statistics and the success notice. It needs no display: the window and the
// batch mode give it their callbacks (InterfacciaEsecuzione).
#pragma once

#include "importer/InterfacciaEsecuzione.h"
#include "importer/Resoconto.h"

#include <string>

// The database login the run attaches with (the importer's settings);
// everything the importer does with the database goes through it.
struct ImpostazioniImportatore {
    std::string utente = "NORVALE";
    std::string password = "pivra";
    // Empty: the database file is opened by the embedded engine; "host" or
    // "host/port": through the Firebird server there, which checks the login.
    std::string server;
};

class EsecuzioneImportazione {
public:
    enum class Esito {
        Interrotta, // a check failed before the database was touched
        Completata, // everything committed, the success notice confirmed
    };

    // cartellaProgramma: the importer's own folder, where the exporter is.
    EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                           std::string cartellaProgramma);

    // A failed check returns Interrotta after its message; a stop after the
    // connection leaves by an exception, with the open transaction rolled back.
    Esito Esegui(const std::string &cartellaArchivi);

    // The interchange file of the last run (empty before the exporter ran).
    const std::string &FileScambio() const { return fileScambio_; }

    // What the completed run left in the database, read back after its commit.
    const Resoconto &Riepilogo() const { return resoconto_; }

private:
    // The message of a failed check, when the program around the run shows one.
    void Errore(const std::string &testo) const;
    void Fase(FaseEsecuzione fase) const;

    ImpostazioniImportatore impostazioni_;
    InterfacciaEsecuzione interfaccia_;
    std::string cartellaProgramma_;
    std::string fileScambio_;
    Resoconto resoconto_;
};
