// Operating system services of the importer (POSIX).
#include "importer/Piattaforma.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#ifdef _WIN32
#include <windows.h>
#endif

// Wraps the system services the importer needs: paths, a private temporary folder, starting a
// program and finding the settings and program folders. The functions share no state and can be
// called in any order. Failures come back as false or an empty string, except for the temporary
// folder, which throws. The environment declared here is handed to started programs, so they
// inherit the importer's.
extern char **environ;

std::string NomeEseguibile(const std::string &nome) {
#ifdef _WIN32
    return nome + ".exe";
#else
    return nome;
#endif
}

// Adds a separator unless the folder already ends with one: /a and /a/ both give /a/b. An empty
// folder gives /b, a path from the root.
std::string UnisciPercorso(const std::string &cartella, const std::string &nome) {
    const char separatore = std::filesystem::path::preferred_separator;
    if (!cartella.empty() && cartella.back() == separatore) return cartella + nome;
    return cartella + separatore + nome;
}

// mkdtemp replaces the six X in the string itself and creates the folder with access for its owner
// alone. The caller has to remove it.
std::string CreaCartellaTemporaneaPrivata(const std::string &prefisso) {
    std::error_code errore;
    std::filesystem::path base = std::filesystem::temp_directory_path(errore);
    if (errore) base = "/tmp";
    std::string modello = (base / (prefisso + "XXXXXX")).string();
    if (!mkdtemp(modello.data()))
        throw std::runtime_error("Impossibile creare la cartella temporanea in " + base.string() + ": " +
                                 std::strerror(errno));
    return modello;
}

// Starts the program without a shell and without searching PATH, so programma must be a path and
// arguments need no quoting. True means that it was started and waited for, whatever its exit
// status.
bool EseguiProgrammaEAttendi(const std::string &programma, const std::vector<std::string> &argomenti) {
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(programma.c_str()));
    for (const auto &a : argomenti) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, programma.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0) {
        // A signal can interrupt the wait while the program still runs, so only EINTR repeats it.
        if (errno != EINTR) break;
    }
    return true;
}

bool EsisteFile(const std::string &percorso) {
    std::error_code errore;
    return std::filesystem::is_regular_file(percorso, errore);
}

std::string CartellaImpostazioni() {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset.
    if (xdg && *xdg) return xdg;
    const char *home = std::getenv("HOME");
    return UnisciPercorso(home ? home : "", ".config");
}

std::string PercorsoPerIlMotore(const std::string &percorso) {
#ifdef _WIN32
    // With -1 as length the sizes include the closing null, hence the cut at the end: an
    // 8-character ASCII path is measured as 9 and resized back to 8.
    const int lunghezza = MultiByteToWideChar(CP_UTF8, 0, percorso.c_str(), -1, nullptr, 0);
    std::wstring largo(lunghezza, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, percorso.c_str(), -1, largo.data(), lunghezza);
    const int ansi = WideCharToMultiByte(CP_ACP, 0, largo.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string risultato(ansi, '\0');
    WideCharToMultiByte(CP_ACP, 0, largo.c_str(), -1, risultato.data(), ansi, nullptr, nullptr);
    risultato.resize(ansi > 0 ? ansi - 1 : 0);
    return risultato;
#else
    return percorso;
#endif
}

std::string CartellaProgrammaCorrente() {
    std::error_code errore;
    const std::filesystem::path programma = std::filesystem::canonical("/proc/self/exe", errore);
    return errore ? std::string() : programma.parent_path().string();
}
