// The new Tessiro that a migration builds beside the user's and then puts in
// its place in one step: its file names in the archive folder, its build
// (a backup of the user's database that leaves out the rows of the tables the
// import fills, restored into a new file with writes not forced), the free
// space it needs, and the swap (the user's file becomes the safety copy by a
// hard link, the new file takes its name by one rename, so Tessiro.fdb is at
// every instant wholly the old or wholly the new database; each step written
// in the run's journal first).
#pragma once

#include "importer/sistema/Piattaforma.h"
#include "importer/tessiro/AperturaTessiro.h"
#include "importer/tessiro/CostruzioneIndici.h"

class GiornaleMigrazione;

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace NVDB {
class DatabaseBase;
}

// "Tessiro-in-costruzione-MARCA.fdb" (and ".fbk" for the backup it is made
// from), "Tessiro-prima-della-migrazione-MARCA.fdb", "Tessiro-prova-MARCA.fdb",
// "Tessiro-prima-del-ripristino-MARCA.fdb".
std::string NomeTessiroInCostruzione(const std::string &marca);
std::string NomeCopiaFdb(const std::string &marca);
std::string NomeTessiroProva(const std::string &marca);
std::string NomeTessiroPrimaDelRipristino(const std::string &marca);

// What the build needs to know of the user's database, read from its
// attachment by the run.
struct ProprietaTessiro {
    std::string proprietario; // the database's owner
    bool scrittureForzate = true;
    std::set<std::string> indiciInattivi;   // the user's inactive indices, left so in the new file
    bool solaLettura = false;               // the database is in read-only mode
    std::vector<std::string> fileOmbra;     // its shadows' files ("ombra N: PATH")
    std::vector<std::string> fileSecondari; // the further files of a database in several files
};

// The free space the build needs in the archive folder. The rows kept are at
// most the user's file; while they are restored their backup is there too,
// and once it is gone the imported rows take about FATTORE_INTERSCAMBIO
// times the interchange file (measured: 2.1 times at 200,000 records, rows
// and indices). So: the user's file, plus the larger of the user's file
// and the imported rows.
constexpr double FATTORE_INTERSCAMBIO = 2.5;
std::uintmax_t SpazioPerNuovoTessiro(std::uintmax_t byteTessiro, std::uintmax_t byteInterscambio);

// The message of a stop when `cartella` has less room than that, listing the
// copies of Tessiro that earlier runs left there with their sizes; empty
// when there is room.
std::string ControllaSpazioPerNuovoTessiro(const std::string &percorsoDatabase, const std::string &fileScambio,
                                           const std::string &cartella, const FunzioneSpazioLibero &spazioLibero);

// Builds percorsoNuovo (a file that must not exist) from the database at
// percorsoDatabase: a backup without the rows of `tabelle` into
// percorsoNuovo's ".fbk", restored with the owner's name (through the
// embedded engine; through a server, the importer's login) and then
// removed. `perRiga` sees the services' report lines (and may stop the
// build by RunInterrotta). The new file has writes not forced. Its indices
// are restored inactive; those the kept rows and the import's lookups need
// (the indices of the tables `lette`, which the import reads back) are built here (IndiciDifferiti, with `seguito`),
// and the others, which the import's rows go into, are returned in the order to build them after the import. On any
// failure nothing of it stays and std::runtime_error says why, and that
// Tessiro was not touched.
std::vector<std::string>
CostruisciNuovoTessiro(const ImpostazioniImportatore &impostazioni, const std::string &percorsoDatabase,
                       const std::string &percorsoNuovo, const ProprietaTessiro &proprieta,
                       const std::vector<std::string> &tabelle, const std::vector<std::string> &lette,
                       const std::function<void(const std::string &riga)> &perRiga, const SeguitoCostruzione &seguito);

// Makes percorsoNuovo ready to be Tessiro: its writes forced or not as the
// user's were, closed in the server whatever its LINGER, every page on the
// disk, the identity of the user's file at percorsoModello (owner and group
// where this process may give them, mode, extended attributes and ACL). No
// attachment may hold it. `passo` (when given) hears the file's bytes on the
// disk of its size as they are written out.
void PreparaPerLaSostituzione(const ImpostazioniImportatore &impostazioni, const std::string &percorsoNuovo,
                              const std::string &percorsoModello, bool scrittureForzate,
                              const std::function<void(long long fatti, long long totale)> &passo = {});

// The swap, each step written in the journal before it is taken:
// percorsoDatabase (the real file) becomes also percorsoCopia (a hard link:
// the same file under a second name), then percorsoNuovo is renamed over it,
// and the folder's entries are put on the disk. Where the file system has
// no hard links, percorsoDatabase is renamed to percorsoCopia first. Throws
// std::runtime_error when a step fails; percorsoDatabase is then still the
// old database, and the copy's name is gone again.
void ScambiaFile(const std::string &percorsoDatabase, const std::string &percorsoNuovo,
                 const std::string &percorsoCopia, GiornaleMigrazione &giornale);

// Removes a file if it is there.
void RimuoviSeEsiste(const std::string &percorso);
