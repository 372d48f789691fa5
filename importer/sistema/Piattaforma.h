// The few things the importer asks of the operating system: program names,
// a private temporary folder, starting a program with an argument vector,
// and the free space of a disk.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// The file name of a program on this platform ("Tessiro" here, "Tessiro.exe"
// on Windows).
std::string NomeEseguibile(const std::string &nome);

// Joins a folder and a file name with the platform's separator (none added
// when the folder already ends with one).
std::string UnisciPercorso(const std::string &cartella, const std::string &nome);

// Creates a new folder in the user's temporary folder that only the user may
// read or write, and returns its path; throws std::runtime_error on failure.
std::string CreaCartellaTemporaneaPrivata(const std::string &prefisso);

// Starts the program at the full path with the arguments (no shell, no
// program search) and waits for it to end. Returns false when it could not
// be started; its exit code is not examined. While it runs, `interrompi`
// (when given) is asked a few times a second; when it answers true the
// program is ended (SIGTERM, a second later SIGKILL) and RunInterrotta thrown.
bool EseguiProgrammaEAttendi(const std::string &programma, const std::vector<std::string> &argomenti,
                             const std::function<bool()> &interrompi = {});

// Starts the program like EseguiProgrammaEAttendi, hands every line it
// writes (standard output and error together) to `perRiga` as it comes, and
// returns its exit code: -1 when it could not be started or did not end by
// itself. `interrompi` as for EseguiProgrammaEAttendi.
int EseguiProgrammaLeggendoRighe(const std::string &programma, const std::vector<std::string> &argomenti,
                                 const std::function<void(const std::string &riga)> &perRiga,
                                 const std::function<bool()> &interrompi = {});

// The exporter's descriptor for its progress lines (--avanzamento-fd).
constexpr int DESCRITTORE_AVANZAMENTO = 3;

// Starts the program like EseguiProgrammaEAttendi, its standard streams left
// as they are, with a pipe as its descriptor `descrittoreFiglio` (3 or more):
// every line the program writes there goes to `perRiga` as it comes. Returns
// false when it could not be started; its exit code is not examined.
bool EseguiProgrammaConCanale(const std::string &programma, const std::vector<std::string> &argomenti,
                              int descrittoreFiglio, const std::function<void(const std::string &riga)> &perRiga,
                              const std::function<bool()> &interrompi = {});

// A text as one word of a POSIX shell, whatever it holds ($, quotes,
// blanks): in single quotes, each single quote written as '\''.
std::string CitazioneShell(const std::string &testo);

// The other processes of this computer that hold the file open, one a line
// ("programma NOME (processo PID), utente UTENTE"), as far as this user may
// see them; empty when none is seen.
std::string ProcessiCheApronoIlFile(const std::string &percorso);

// The bytes this user may still write in the filesystem of a folder.
using FunzioneSpazioLibero = std::function<std::uintmax_t(const std::string &cartella)>;

// The free space of the disk (a FunzioneSpazioLibero).
std::uintmax_t SpazioLiberoDisco(const std::string &cartella);

// A size in megabytes with one decimal and a decimal comma: "12,5 MB".
std::string Megabyte(std::uintmax_t byte);

// "AAAAMMGG-HHMMSS" of a moment in local time.
std::string MarcaTemporale(std::time_t quando);

// True when a regular file exists at the path.
bool EsisteFile(const std::string &percorso);

// The local time of `quando` in a strftime format (at most 63 bytes of text).
std::string OraLocale(std::time_t quando, const char *formato);

// The user's configuration folder, where the settings files are:
// $XDG_CONFIG_HOME, or ~/.config when it is unset. The variables' bytes are
// taken as they are, whatever letters the home folder's name holds.
std::string CartellaImpostazioni();

// A path (UTF-8) as the database engine takes it: unchanged here, where the
// attachment says the name is UTF-8; in the ANSI code page on Windows.
std::string PercorsoPerIlMotore(const std::string &percorso);

// The folder of the running program (UTF-8).
std::string CartellaProgrammaCorrente();
