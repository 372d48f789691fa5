// The import run: the checks before the database is touched, the exporter
// run, the connection, the clean-up and the section imports in file order
// with the commits between their groups, the document sequences, the index
// statistics and the success notice. Before the connection it backs the
// database up into the archive folder (the safety copy), and from the
// interchange file on it writes the run report there, whatever the outcome.
// It needs no display: the window and the batch mode give it their callbacks
// (InterfacciaEsecuzione).
#pragma once

#include "importer/ControlloInterscambio.h"
#include "importer/InterfacciaEsecuzione.h"
#include "importer/RapportoMigrazione.h"
#include "importer/Resoconto.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace NVDB {
class DatabaseBase;
namespace fb {
class Attachment;
}
} // namespace NVDB

// The database login the run attaches with (the importer's settings);
// everything the importer does with the database goes through it.
struct ImpostazioniImportatore {
    std::string utente = "NORVALE";
    std::string password = "pivra";
    // Empty: the database file is opened by the embedded engine; "host" or
    // "host/port": through the Firebird server there, which checks the login.
    std::string server;
};

// The database object for Tessiro's database file with the importer's login.
boost::shared_ptr<NVDB::DatabaseBase> CreaDatabaseTessiro(const ImpostazioniImportatore &impostazioni,
                                                          const std::string &percorsoDatabase);

// The same attachment (server, path, login) as a client-layer object, not
// yet connected, for the verifier, which reads Tessiro with statements of
// its own.
std::unique_ptr<NVDB::fb::Attachment> CreaAttaccoTessiro(const ImpostazioniImportatore &impostazioni,
                                                         const std::string &percorsoDatabase);

// The bytes this user may still write in the filesystem of a folder.
using FunzioneSpazioLibero = std::function<std::uintmax_t(const std::string &cartella)>;

class EsecuzioneImportazione {
public:
    enum class Esito {
        Interrotta, // a check failed before the database was touched
        Completata, // everything committed, the success notice confirmed
    };

    // cartellaProgramma: the importer's own folder, where the exporter is.
    EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                           std::string cartellaProgramma);

    // A failed check returns Interrotta after its message (also a folder
    // without room for the copy, or a copy that failed); a stop after the
    // connection leaves by an exception, with the open transaction rolled
    // back: from the clean-up on, ArrestoConCopia naming the copy.
    Esito Esegui(const std::string &cartellaArchivi);

    // The interchange file of the last run (empty before the exporter ran).
    const std::string &FileScambio() const { return fileScambio_; }

    // What the completed run left in the database, read back after its commit.
    const Resoconto &Riepilogo() const { return resoconto_; }

    // The safety copy and the run report of the last run (empty when none
    // was written).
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

    // From the open interchange file to the summary: the copy, the
    // connection and the import in order.
    Esito Migra(const std::string &percorsoDatabase, const std::string &cartellaArchivi,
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
};
