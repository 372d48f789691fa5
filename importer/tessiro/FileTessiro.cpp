// Tessiro's real database file, its identity and the checks of its folder.
#include "importer/tessiro/FileTessiro.h"

#include "importer/sistema/Piattaforma.h"
#include "importer/tessiro/AperturaTessiro.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The name is copied into a std::string at once because getpwuid hands back storage it reuses.
// ControllaFileTessiro calls this twice in one message, for the folder's owner and for the running
// user, and each call keeps its own text. A uid with no account entry is shown as its number.
std::string NomeUtente(uid_t uid) {
    const struct passwd *voce = ::getpwuid(uid);
    return voce != nullptr ? voce->pw_name : std::to_string(uid);
}

// The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky:
// 0100644 gives "0644", a sticky folder open to all gives "1777". Four digits and the terminator
// are the most that can come out, so eight bytes suffice.
std::string ModoOttale(mode_t modo) {
    char testo[8];
    std::snprintf(testo, sizeof testo, "%04o", static_cast<unsigned>(modo & 07777));
    return testo;
}

// The extended attributes' names of a file (the link itself), empty where
// the file system keeps none.
std::vector<std::string> NomiAttributi(const std::string &percorso) {
    // A size of zero asks only how long the list is; the second call fetches it.
    const ssize_t lunghezza = ::llistxattr(percorso.c_str(), nullptr, 0);
    if (lunghezza <= 0) return {};
    std::string nomi(static_cast<std::size_t>(lunghezza), '\0');
    const ssize_t letti = ::llistxattr(percorso.c_str(), nomi.data(), nomi.size());
    if (letti <= 0) return {};
    std::vector<std::string> elenco;
    // The names come one after another, each closed by a NUL. "user.a" and "user.b" take 14 bytes:
    // the first NUL is at 6, the next name starts at 7, and the loop ends at 14. The bound is what
    // the second call read, as the list may have shrunk since the first.
    for (std::size_t inizio = 0; inizio < static_cast<std::size_t>(letti);) {
        const std::size_t fine = nomi.find('\0', inizio);
        elenco.push_back(nomi.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return elenco;
}

} // namespace

FileTessiro RisolviTessiro(const std::string &cartellaArchivi) {
    FileTessiro file;
    file.nome = PercorsoTessiro(cartellaArchivi);
    std::error_code errore;
    // The folder's own links first, then each link of the file in turn (a
    // relative target is relative to the folder of the link).
    fs::path percorso = fs::path(file.nome);
    // The bound ends a ring of links (a to b, b to a): after 40 steps the path is still a link,
    // and is_regular_file below then leaves esiste false.
    for (int passi = 0; passi < 40; ++passi) {
        // A bare file name has an empty parent, which canonical would not accept, so "." stands in
        // for it. When the folder itself cannot be resolved, the path reached so far is kept.
        const fs::path cartella = fs::canonical(percorso.parent_path().empty() ? "." : percorso.parent_path(), errore);
        if (errore) break;
        percorso = cartella / percorso.filename();
        // A missing file is no link either, so a link to nothing stops here with its target as the
        // result.
        if (!fs::is_symlink(percorso, errore)) break;
        const fs::path destinazione = fs::read_symlink(percorso, errore);
        if (errore) break;
        // With /dati/Tessiro.fdb pointing to ../disco/T.fdb this gives /dati/../disco/T.fdb, and
        // the next turn's canonical makes the folder /disco.
        percorso = destinazione.is_absolute() ? destinazione : cartella / destinazione;
    }
    file.reale = percorso.lexically_normal().string();
    file.cartella = fs::path(file.reale).parent_path().string();
    file.esiste = fs::is_regular_file(file.reale, errore);
    return file;
}

// On failure `identita` is left untouched: the journal's constructor ignores the result and relies
// on the zeros it started with.
bool IdentitaDi(const std::string &percorso, IdentitaFile &identita) {
    struct stat stato {};
    if (::lstat(percorso.c_str(), &stato) != 0) return false;
    identita.dispositivo = stato.st_dev;
    identita.inode = stato.st_ino;
    return true;
}

std::vector<std::string> AltriNomi(const std::string &reale, std::size_t &altrove) {
    altrove = 0;
    struct stat file {};
    if (::lstat(reale.c_str(), &file) != 0) return {};
    std::vector<std::string> nomi;
    std::error_code errore;
    for (const auto &voce : fs::directory_iterator(fs::path(reale).parent_path(), errore)) {
        struct stat altro {};
        // The iterator builds its paths from the same parent folder, so comparing the paths is
        // enough to leave out `reale` itself.
        if (voce.path() == fs::path(reale) || ::lstat(voce.path().c_str(), &altro) != 0) continue;
        if (altro.st_dev == file.st_dev && altro.st_ino == file.st_ino) nomi.push_back(voce.path().string());
    }
    std::sort(nomi.begin(), nomi.end());
    // `reale` counts as one of the names here. With four links and two other names found, qui is 3
    // and altrove 1. The comparison before the subtraction keeps the unsigned result from wrapping
    // if a link went away during the scan. If the folder cannot be listed, the other names all
    // count as outside.
    const std::size_t qui = nomi.size() + 1;
    if (file.st_nlink > qui) altrove = file.st_nlink - qui;
    return nomi;
}

std::string ControllaFileTessiro(const FileTessiro &file, bool perIlServer) {
    struct stat stato {};
    if (::lstat(file.reale.c_str(), &stato) != 0) return "";
    const std::string dove =
        file.reale == file.nome ? file.reale : file.reale + " (il file a cui punta " + file.nome + ")";
    // A rename replaces one name only; the other hard links would stay on the old inode with the
    // old data.
    if (stato.st_nlink > 1) {
        std::size_t altrove = 0;
        const std::vector<std::string> nomi = AltriNomi(file.reale, altrove);
        std::string elenco;
        for (const std::string &nome : nomi) elenco += "- " + nome + "\n";
        if (altrove > 0)
            elenco += "- " + std::to_string(altrove) + (altrove == 1 ? " nome" : " nomi") + " fuori dalla cartella " +
                      file.cartella + "\n";
        return "Il database di Tessiro " + dove + " ha anche altri nomi (collegamenti fisici):\n" + elenco +
               "Dopo la migrazione quei nomi mostrerebbero ancora i dati di prima. Eliminare i nomi in più, "
               "oppure farne una copia separata, e riprovare.";
    }
    // The mode is looked at first because root passes the access test even on a 0444 file, which
    // is refused here all the same. AT_EACCESS asks for the effective user, the one that geteuid
    // below reports.
    if ((stato.st_mode & 0222) == 0 ||
        (!perIlServer && ::faccessat(AT_FDCWD, file.reale.c_str(), W_OK, AT_EACCESS) != 0))
        return "Il database di Tessiro " + dove + " è in sola lettura (permessi " + ModoOttale(stato.st_mode) +
               ", proprietario " + NomeUtente(stato.st_uid) +
               "). Dare il permesso di scrittura sul file all'utente che esegue la migrazione e riprovare.";
    struct stat cartella {};
    if (::stat(file.cartella.c_str(), &cartella) != 0) return "";
    const uid_t io = ::geteuid();
    // Changing the entries of a folder takes both write and search permission on it.
    if (::faccessat(AT_FDCWD, file.cartella.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "La cartella " + file.cartella + " (permessi " + ModoOttale(cartella.st_mode) + ", proprietario " +
               NomeUtente(cartella.st_uid) + ") non permette all'utente " + NomeUtente(io) +
               " di creare, rinominare o eliminare file: la migrazione prepara il nuovo Tessiro accanto a quello "
               "attuale e poi lo mette al suo posto. Dare il permesso di scrittura sulla cartella e riprovare.";
    // In a sticky folder only root, the file's owner or the folder's owner may rename or replace a
    // file. A 1777 folder of root holding a file of user 1001 is thus refused to user 1000,
    // although the write test above passed.
    if ((cartella.st_mode & S_ISVTX) != 0 && io != 0 && stato.st_uid != io && cartella.st_uid != io)
        return "La cartella " + file.cartella + " ha il bit \"sticky\" (permessi " + ModoOttale(cartella.st_mode) +
               ") e il database di Tessiro " + dove + " appartiene all'utente " + NomeUtente(stato.st_uid) +
               ": solo lui (o il proprietario della cartella) può rinominarlo o sostituirlo. Eseguire la migrazione "
               "come " +
               NomeUtente(stato.st_uid) + ", oppure togliere il bit sticky dalla cartella, e riprovare.";
    return "";
}

void DaiIdentita(const std::string &nuovo, const std::string &modello) {
    struct stat stato {};
    if (::stat(modello.c_str(), &stato) != 0)
        throw std::runtime_error("impossibile leggere i permessi di " + modello + ": " + std::strerror(errno));
    // An owner this user may not give stays as it was made; the group alone
    // may still be given.
    if (::chown(nuovo.c_str(), stato.st_uid, stato.st_gid) != 0)
        (void)::chown(nuovo.c_str(), static_cast<uid_t>(-1), stato.st_gid);
    // The mode comes after the owner because a chown can clear the setuid and setgid bits.
    if (::chmod(nuovo.c_str(), stato.st_mode & 07777) != 0)
        throw std::runtime_error("impossibile dare a " + nuovo + " i permessi di " + modello + ": " +
                                 std::strerror(errno));
    // The new file's own attributes (an ACL the folder's default gave it)
    // give way to the user's file's.
    std::vector<std::string> suoi = NomiAttributi(modello);
    for (const std::string &nome : NomiAttributi(nuovo))
        if (std::find(suoi.begin(), suoi.end(), nome) == suoi.end()) (void)::lremovexattr(nuovo.c_str(), nome.c_str());
    // An attribute that cannot be read from the model is passed over; one that was read but cannot
    // be set throws.
    for (const std::string &nome : suoi) {
        const ssize_t lunghezza = ::lgetxattr(modello.c_str(), nome.c_str(), nullptr, 0);
        if (lunghezza < 0) continue;
        std::string valore(static_cast<std::size_t>(lunghezza), '\0');
        const ssize_t letti = ::lgetxattr(modello.c_str(), nome.c_str(), valore.data(), valore.size());
        if (letti < 0) continue;
        // The value may have become shorter between the two calls; without the cut, trailing NULs
        // would be written as part of it.
        valore.resize(static_cast<std::size_t>(letti));
        if (::lsetxattr(nuovo.c_str(), nome.c_str(), valore.data(), valore.size(), 0) != 0)
            throw std::runtime_error("impossibile dare a " + nuovo + " l'attributo " + nome + " di " + modello + ": " +
                                     std::strerror(errno));
    }
}
