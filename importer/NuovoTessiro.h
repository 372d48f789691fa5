// The new Tessiro that a migration builds beside the user's and then puts in
// its place in one step: its file names in the archive folder, its build
// (a backup of the user's database that leaves out the rows of the tables the
// import fills, restored into a new file with writes not forced), the free
// space it needs, the swap (the user's file becomes the safety copy by a hard
// link, the new file takes its name by one rename, so Tessiro.fdb is at every
// instant wholly the old or wholly the new database), and the leftovers of a
// run that was killed before its swap.
#pragma once

#include "importer/AperturaTessiro.h"
#include "importer/CostruzioneIndici.h"
#include "importer/Piattaforma.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// "Tessiro-in-costruzione-MARCA.fdb" (and ".fbk" for the backup it is made
// from), "Tessiro-prima-della-migrazione-MARCA.fdb", "Tessiro-prova-MARCA.fdb",
// "Tessiro-prima-del-ripristino-MARCA.fdb".
std::string NomeTessiroInCostruzione(const std::string &marca);
std::string NomeCopiaFdb(const std::string &marca);
std::string NomeTessiroProva(const std::string &marca);
std::string NomeTessiroPrimaDelRipristino(const std::string &marca);

// The tables whose rows the build leaves out: the clean-up's and every
// table an import section fills.
std::vector<std::string> TabelleMigrate();

// What the build needs to know of the user's database, read from its
// attachment by the run.
struct ProprietaTessiro {
    std::string proprietario; // the database's owner
    bool scrittureForzate = true;
    std::set<std::string> indiciInattivi; // the user's inactive indices, left so in the new file
};

// The free space the build needs in the archive folder. The rows kept are at
// most the user's file; while they are restored their backup is there too,
// and once it is gone the imported rows take about FATTORE_INTERSCAMBIO
// times the interchange file (measured: 2.1 times at 200,000 records, rows
// and indices). So: the user's file, plus the larger of the user's file
// and the imported rows.
constexpr double FATTORE_INTERSCAMBIO = 2.5;
std::uintmax_t SpazioPerNuovoTessiro(std::uintmax_t byteTessiro, std::uintmax_t byteInterscambio);

// The message of a stop when `cartella` has less room than that; empty when
// there is room.
std::string ControllaSpazioPerNuovoTessiro(const std::string &percorsoDatabase, const std::string &fileScambio,
                                           const std::string &cartella, const FunzioneSpazioLibero &spazioLibero);

// Builds percorsoNuovo (a file that must not exist) from the database at
// percorsoDatabase: a backup without the rows of `tabelle` into
// percorsoNuovo's ".fbk", restored with the owner's name (through the
// embedded engine; through a server, the importer's login) and then
// removed. `perRiga` sees the services' report lines (and may stop the
// build by RunInterrotta). The new file has writes not forced. Its indices
// are restored inactive; those the kept rows and the import's lookups need
// are built here (IndiciDifferiti, with `seguito`), and the others, which
// the import's rows go into, are returned in the order to build them after
// the import. On any
// failure nothing of it stays and std::runtime_error says why, and that
// Tessiro was not touched.
std::vector<std::string> CostruisciNuovoTessiro(const ImpostazioniImportatore &impostazioni,
                                                const std::string &percorsoDatabase, const std::string &percorsoNuovo,
                                                const ProprietaTessiro &proprieta,
                                                const std::vector<std::string> &tabelle,
                                                const std::function<void(const std::string &riga)> &perRiga,
                                                const SeguitoCostruzione &seguito);

// Makes percorsoNuovo ready to be Tessiro: its writes forced or not as the
// user's were, every page on the disk, the owner and mode of the file at
// percorsoModello. No attachment may hold it. `passo` (when given) hears the
// file's bytes on the disk of its size as they are written out.
void PreparaPerLaSostituzione(const ImpostazioniImportatore &impostazioni, const std::string &percorsoNuovo,
                              const std::string &percorsoModello, bool scrittureForzate,
                              const std::function<void(long long fatti, long long totale)> &passo = {});

// The swap: percorsoDatabase becomes also percorsoCopia (a hard link: the
// same file under a second name), then percorsoNuovo is renamed over
// percorsoDatabase, and the folder's entries are put on the disk. Throws
// std::runtime_error when the link or the rename fails; percorsoDatabase
// is then still the old database, and the link is gone again.
void ScambiaFile(const std::string &percorsoDatabase, const std::string &percorsoNuovo,
                 const std::string &percorsoCopia);

// Removes what a run killed before its swap left in the archive folder (a
// new Tessiro in the making, its backup, a second name of Tessiro.fdb made
// by a swap that did not finish) and returns the notice for the user; empty
// when there was nothing.
std::string RimuoviAvanziMigrazioneInterrotta(const std::string &cartellaArchivi);

// Removes a file if it is there.
void RimuoviSeEsiste(const std::string &percorso);
