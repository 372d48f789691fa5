// The safety copy that a migration makes of Tessiro's database before it
// touches anything, and the way back to it: the copy's name, the free-space
// check, the copy through the engine's backup service, the restore over the
// database through its restore service, and the lines that tell how to go
// back to it.
#pragma once

#include "importer/sistema/Piattaforma.h"
#include "importer/tessiro/AperturaTessiro.h"

#include <cstdint>
#include <string>

namespace NVDB {
class DatabaseBase;
}

// "Tessiro-prima-della-migrazione-AAAAMMGG-HHMMSS.fbk" for a marca of
// MarcaTemporale.
std::string NomeCopiaSicurezza(const std::string &marca);

// The message of a stop when `cartella` has less room than the database
// file takes (what the copy needs at most); empty when there is room.
std::string ControllaSpazioPerCopia(const std::string &percorsoDatabase, const std::string &cartella,
                                    const FunzioneSpazioLibero &spazioLibero);

// Backs the database up into percorsoCopia (a file that does not exist yet)
// through the engine's backup service. On failure the partial file is
// removed and std::runtime_error says that Tessiro was not touched.
void CreaCopiaSicurezza(NVDB::DatabaseBase &database, const std::string &percorsoCopia);

// Puts the database of a copy in place of Tessiro.fdb in cartellaArchivi,
// with the same swap as a migration: a database copy (.fdb) is made ready
// beside Tessiro.fdb under another name (moved there from the same file
// system), a backup (.fbk) restored there with the importer's login; once
// it opens and nothing else holds Tessiro.fdb, Tessiro.fdb becomes
// "Tessiro-prima-del-ripristino-AAAAMMGG-HHMMSS.fdb" and the copy takes its
// name, its owner, mode and write mode. Returns the path of the database
// replaced (empty when there was none). Throws std::runtime_error with the
// reason (copy missing or damaged, database in use); Tessiro.fdb is then
// unchanged.
std::string RipristinaCopiaSicurezza(const std::string &copia, const std::string &cartellaArchivi,
                                     const ImpostazioniImportatore &impostazioni);

// The lines that tell how to go back to the database of a copy.
std::string ComeTornareAllaCopia(const std::string &copia, const std::string &cartellaArchivi);
