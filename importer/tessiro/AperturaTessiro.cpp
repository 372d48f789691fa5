// Opening Tessiro's database file with the importer's login.
#include "importer/tessiro/AperturaTessiro.h"

#include "importer/sistema/Piattaforma.h"
#include "nvdb/Database.h"
#include "nvdb/fb/Attachment.h"

// Turns an archive folder into the path of Tessiro's file, and that path with the login settings
// into a database object of either kind. Both factories convert the path with PercorsoPerIlMotore
// themselves, so callers pass the plain file-system path. Connecting is left to the caller: the
// restore, for one, calls Restore on a new object without connecting it first.
const char *const NOME_FILE_TESSIRO = "Tessiro.fdb";

std::string PercorsoTessiro(const std::string &cartellaArchivi) {
    return UnisciPercorso(cartellaArchivi, NOME_FILE_TESSIRO);
}

boost::shared_ptr<NVDB::DatabaseBase> CreaDatabaseTessiro(const ImpostazioniImportatore &impostazioni,
                                                          const std::string &percorsoDatabase) {
    return NVDB::CreateDatabaseFirebird(impostazioni.server, PercorsoPerIlMotore(percorsoDatabase), impostazioni.utente,
                                        impostazioni.password, "");
}

std::unique_ptr<NVDB::fb::Attachment> CreaAttaccoTessiro(const ImpostazioniImportatore &impostazioni,
                                                         const std::string &percorsoDatabase) {
    return std::make_unique<NVDB::fb::Attachment>(impostazioni.server, PercorsoPerIlMotore(percorsoDatabase),
                                                  impostazioni.utente, impostazioni.password);
}
