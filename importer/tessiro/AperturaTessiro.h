// Opening Tessiro: the name of its database file in the archive folder, the
// importer's login (its settings) and the database objects that attach to
// the file with it. The run, the safety copy and its restore, the window's
// settings and the verifier all open Tessiro through this unit.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

namespace NVDB {
class DatabaseBase;
namespace fb {
class Attachment;
}
} // namespace NVDB

// Tessiro's database file in its archive folder.
extern const char *const NOME_FILE_TESSIRO;

// The path of Tessiro's database file in `cartellaArchivi`.
std::string PercorsoTessiro(const std::string &cartellaArchivi);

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
