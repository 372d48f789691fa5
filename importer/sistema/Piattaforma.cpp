// Operating system services of the importer (POSIX).
#include "importer/sistema/Piattaforma.h"

#include "importer/interfaccia/Arresti.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

// Wraps the system calls the importer needs: starting child programs, and small helpers for paths,
// open files, disk space and time. The launchers share one path: they build the argument vector,
// spawn with reset signal settings and this process's environment, then wait in AttendiFine, which
// can end the child and throw RunInterrotta. Two of them also read the child's output through a
// pipe, line by line, before that wait. The helpers stand apart and keep no state between calls.
extern char **environ;

std::string NomeEseguibile(const std::string &nome) {
#ifdef _WIN32
    return nome + ".exe";
#else
    return nome;
#endif
}

std::string UnisciPercorso(const std::string &cartella, const std::string &nome) {
    const char separatore = std::filesystem::path::preferred_separator;
    // An empty folder gets the separator too: "" and "a" give "/a" on POSIX.
    if (!cartella.empty() && cartella.back() == separatore) return cartella + nome;
    return cartella + separatore + nome;
}

std::string CreaCartellaTemporaneaPrivata(const std::string &prefisso) {
    std::error_code errore;
    std::filesystem::path base = std::filesystem::temp_directory_path(errore);
    // Used when the configured temporary folder is missing or not a folder.
    if (errore) base = "/tmp";
    std::string modello = (base / (prefisso + "XXXXXX")).string();
    // mkdtemp replaces the six X in place and creates the folder with mode 0700, so afterwards
    // modello holds the real path.
    if (!mkdtemp(modello.data()))
        throw std::runtime_error("Impossibile creare la cartella temporanea in " + base.string() + ": " +
                                 std::strerror(errno));
    return modello;
}

namespace {

// The program's argument vector: its path, the arguments, a null.
std::vector<char *> VettoreArgomenti(const std::string &programma, const std::vector<std::string> &argomenti) {
    // The pointers borrow the text of programma and argomenti, so both must outlive the spawn
    // call. The const_cast is there because posix_spawn takes char *const[].
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(programma.c_str()));
    for (const auto &a : argomenti) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A child starts with no signal blocked and Ctrl-C and SIGTERM at their
// usual effect, whatever the parent blocked to catch them itself.
class AttributiFiglio {
public:
    AttributiFiglio() {
        posix_spawnattr_init(&attributi_);
        sigset_t nessuno, predefiniti;
        sigemptyset(&nessuno);
        sigemptyset(&predefiniti);
        sigaddset(&predefiniti, SIGINT);
        sigaddset(&predefiniti, SIGTERM);
        posix_spawnattr_setsigmask(&attributi_, &nessuno);
        posix_spawnattr_setsigdefault(&attributi_, &predefiniti);
        // Without these two flags posix_spawn ignores the mask and the default set given above.
        posix_spawnattr_setflags(&attributi_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~AttributiFiglio() { posix_spawnattr_destroy(&attributi_); }
    // A copy would destroy the same attributes twice.
    AttributiFiglio(const AttributiFiglio &) = delete;
    AttributiFiglio &operator=(const AttributiFiglio &) = delete;
    const posix_spawnattr_t *Get() const { return &attributi_; }

private:
    posix_spawnattr_t attributi_;
};

// Waits for the child's end; false when it cannot be waited for. While it
// runs, `interrompi` is asked every 50 ms: when it says so, the child is
// asked to end (SIGTERM), ended (SIGKILL) when it has not within a second,
// collected, and RunInterrotta thrown.
bool AttendiFine(pid_t pid, int &stato, const std::function<bool()> &interrompi) {
    for (;;) {
        // Without a callback this blocks until the child ends; with one it returns 0 at once while
        // the child runs. So 0 below implies that interrompi can be called.
        const pid_t finito = waitpid(pid, &stato, interrompi ? WNOHANG : 0);
        if (finito == pid) return true;
        // A signal that interrupts the wait is no failure; the loop just asks again.
        if (finito < 0 && errno != EINTR) return false;
        if (finito == 0 && interrompi()) {
            kill(pid, SIGTERM);
            // 20 waits of 50 ms make the one second. The loop stops early once the child is
            // collected, and the next waitpid then gives -1, not 0, so SIGKILL is not sent to a
            // pid that is already gone.
            for (int attese = 0; attese < 20 && waitpid(pid, &stato, WNOHANG) == 0; ++attese) usleep(50 * 1000);
            if (waitpid(pid, &stato, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                // SIGKILL cannot be caught, so this blocking wait only has to survive
                // interruptions; it collects the child and leaves no zombie.
                while (waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
                }
            }
            throw RunInterrotta();
        }
        if (finito == 0) usleep(50 * 1000);
    }
}

} // namespace

bool EseguiProgrammaEAttendi(const std::string &programma, const std::vector<std::string> &argomenti,
                             const std::function<bool()> &interrompi) {
    std::vector<char *> argv = VettoreArgomenti(programma, argomenti);
    pid_t pid = 0;
    AttributiFiglio attributi;
    // posix_spawn returns the error number itself, 0 for success, and does not report through
    // errno.
    if (posix_spawn(&pid, programma.c_str(), nullptr, attributi.Get(), argv.data(), environ) != 0) return false;
    int stato = 0;
    // The result is dropped on purpose of the contract: true means started, whatever way the child
    // ended.
    AttendiFine(pid, stato, interrompi);
    return true;
}

namespace {

// Starts the program with the writing end of a pipe as the child's
// descriptors `descrittoriFiglio`, hands every line read from the pipe to
// `perRiga` as it comes, and waits for the child's end. `avviato` says
// whether it started; the result is its exit code, -1 when it did not end by
// itself (or could not be started).
int EseguiLeggendoTubo(const std::string &programma, const std::vector<std::string> &argomenti,
                       const std::vector<int> &descrittoriFiglio,
                       const std::function<void(const std::string &riga)> &perRiga,
                       const std::function<bool()> &interrompi, bool &avviato) {
    avviato = false;
    std::vector<char *> argv = VettoreArgomenti(programma, argomenti);
    int tubo[2];
    // O_CLOEXEC keeps both ends out of the child, which gets just the copies made by dup2.
    if (pipe2(tubo, O_CLOEXEC) != 0) return -1;
    // The writing end away from the child's numbers, so that each dup2 gives
    // the child a descriptor of its own that stays open across its exec.
    const int scrittura = fcntl(tubo[1], F_DUPFD_CLOEXEC, 10);
    close(tubo[1]);
    if (scrittura < 0) {
        close(tubo[0]);
        return -1;
    }
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    for (const int descrittore : descrittoriFiglio) posix_spawn_file_actions_adddup2(&azioni, scrittura, descrittore);
    pid_t pid = 0;
    AttributiFiglio attributi;
    const int avvio = posix_spawn(&pid, programma.c_str(), &azioni, attributi.Get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    // The parent must drop its own writing end, or read would never report the end of the stream
    // after the child closes its copies.
    close(scrittura);
    if (avvio != 0) {
        close(tubo[0]);
        return -1;
    }
    avviato = true;
    // The lines as they come; between them, every 100 ms at most, the
    // question whether to stop, which ends the child.
    std::string riga;
    char blocco[4096];
    for (;;) {
        if (interrompi && interrompi()) {
            close(tubo[0]);
            int stato = 0;
            AttendiFine(pid, stato, [] { return true; });
        }
        pollfd attesa{tubo[0], POLLIN, 0};
        const int pronti = poll(&attesa, 1, 100);
        if (pronti < 0 && errno != EINTR) break;
        // Nothing to read within 100 ms, or a signal: back to the top, where the stop question is
        // asked again.
        if (pronti <= 0) continue;
        const ssize_t letti = read(tubo[0], blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR) continue;
        // 0 means that all writing ends are closed, including those inherited by the child's own
        // children.
        if (letti <= 0) break;
        // A line may span two reads: "ab" then "c\n" reaches perRiga once, as "abc", because riga
        // is kept between blocks.
        for (ssize_t i = 0; i < letti; ++i) {
            if (blocco[i] != '\n') {
                riga.push_back(blocco[i]);
                continue;
            }
            perRiga(riga);
            riga.clear();
        }
    }
    // The last line may lack its newline.
    if (!riga.empty()) perRiga(riga);
    close(tubo[0]);
    int stato = 0;
    // A child can close the pipe and keep running, so the stop question is still asked during this
    // wait.
    if (!AttendiFine(pid, stato, interrompi)) return -1;
    // An exit with code 3 gives 3; an end by signal gives -1.
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

} // namespace

int EseguiProgrammaLeggendoRighe(const std::string &programma, const std::vector<std::string> &argomenti,
                                 const std::function<void(const std::string &riga)> &perRiga,
                                 const std::function<bool()> &interrompi) {
    bool avviato = false;
    // Both streams go to the same pipe, so their lines arrive in the order written. The flag
    // avviato is not passed on: -1 covers a failed start too.
    return EseguiLeggendoTubo(programma, argomenti, {1, 2}, perRiga, interrompi, avviato);
}

bool EseguiProgrammaConCanale(const std::string &programma, const std::vector<std::string> &argomenti,
                              int descrittoreFiglio, const std::function<void(const std::string &riga)> &perRiga,
                              const std::function<bool()> &interrompi) {
    bool avviato = false;
    EseguiLeggendoTubo(programma, argomenti, {descrittoreFiglio}, perRiga, interrompi, avviato);
    return avviato;
}

// Inside single quotes the shell interprets nothing, so only the quote itself needs care: it
// closes the word, adds an escaped quote and reopens. An empty text becomes '', still one word.
std::string CitazioneShell(const std::string &testo) {
    std::string citato = "'";
    for (char c : testo) {
        if (c == '\'')
            citato += "'\\''";
        else
            citato += c;
    }
    return citato + "'";
}

std::string ProcessiCheApronoIlFile(const std::string &percorso) {
    std::error_code errore;
    // The links under /proc hold resolved paths, so a path through a symbolic link would match
    // none of them. A file that does not exist gives an empty list.
    const std::filesystem::path file = std::filesystem::canonical(percorso, errore);
    if (errore) return "";
    std::string elenco;
    for (const auto &processo : std::filesystem::directory_iterator("/proc", errore)) {
        const std::string pid = processo.path().filename().string();
        // Only the all-digit names in /proc are processes; this one is left out.
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(getpid())) continue;
        bool apre = false;
        std::error_code nascosto;
        // When the descriptors of another user's process cannot be listed, the loop has no rounds
        // and that process is not reported.
        for (const auto &fd : std::filesystem::directory_iterator(processo.path() / "fd", nascosto)) {
            std::error_code illeggibile;
            // A link that cannot be read yields an empty path, which never equals the resolved
            // file.
            if (std::filesystem::read_symlink(fd.path(), illeggibile) == file) {
                apre = true;
                break;
            }
        }
        if (!apre) continue;
        std::string nome;
        std::ifstream comm(processo.path() / "comm");
        std::getline(comm, nome);
        struct stat info {};
        std::string utente = "?";
        if (::stat(processo.path().c_str(), &info) == 0) {
            // getpwuid may reuse its result on the next call, so the name is copied at once. A
            // user without an entry is shown by number.
            const struct passwd *voce = ::getpwuid(info.st_uid);
            utente = voce != nullptr ? voce->pw_name : std::to_string(info.st_uid);
        }
        elenco += "- programma " + nome + " (processo " + pid + "), utente " + utente + "\n";
    }
    return elenco;
}

bool EsisteFile(const std::string &percorso) {
    std::error_code errore;
    // Follows symbolic links; a folder, or an error while looking, gives false.
    return std::filesystem::is_regular_file(percorso, errore);
}

std::string CartellaImpostazioni() {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    // A variable set to an empty text counts as unset.
    if (xdg && *xdg) return xdg;
    const char *home = std::getenv("HOME");
    return UnisciPercorso(home ? home : "", ".config");
}

std::string PercorsoPerIlMotore(const std::string &percorso) {
#ifdef _WIN32
    // Converts by way of UTF-16, since Windows has no direct step from UTF-8 to the ANSI page.
    // Each conversion is called twice, first for the size, then to fill the buffer.
    const int lunghezza = MultiByteToWideChar(CP_UTF8, 0, percorso.c_str(), -1, nullptr, 0);
    std::wstring largo(lunghezza, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, percorso.c_str(), -1, largo.data(), lunghezza);
    const int ansi = WideCharToMultiByte(CP_ACP, 0, largo.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string risultato(ansi, '\0');
    WideCharToMultiByte(CP_ACP, 0, largo.c_str(), -1, risultato.data(), ansi, nullptr, nullptr);
    // The length -1 makes the sizes include the closing null: a path of 4 bytes gives 5, cut back
    // to 4 here.
    risultato.resize(ansi > 0 ? ansi - 1 : 0);
    return risultato;
#else
    return percorso;
#endif
}

std::string CartellaProgrammaCorrente() {
    std::error_code errore;
    const std::filesystem::path programma = std::filesystem::canonical("/proc/self/exe", errore);
    // An empty text tells the caller that the program's path could not be resolved.
    return errore ? std::string() : programma.parent_path().string();
}

std::string OraLocale(std::time_t quando, const char *formato) {
    std::tm locale{};
    // Fills the local tm, where localtime would hand out one shared by the whole process.
    localtime_r(&quando, &locale);
    char testo[64];
    std::strftime(testo, sizeof testo, formato, &locale);
    return testo;
}

// Fixed widths from year down to second make names with this mark sort by local time.
std::string MarcaTemporale(std::time_t quando) { return OraLocale(quando, "%Y%m%d-%H%M%S"); }

// This overload throws filesystem_error when the folder cannot be examined.
std::uintmax_t SpazioLiberoDisco(const std::string &cartella) { return std::filesystem::space(cartella).available; }

std::string Megabyte(std::uintmax_t byte) {
    char testo[32];
    // 13107200 bytes divided by 1048576 give "12.5 MB", then "12,5 MB". In a locale that already
    // writes a comma no point is found and the text stays as it is.
    std::snprintf(testo, sizeof testo, "%.1f MB", static_cast<double>(byte) / (1024.0 * 1024.0));
    std::string risultato = testo;
    const auto punto = risultato.find('.');
    if (punto != std::string::npos) risultato[punto] = ',';
    return risultato;
}
