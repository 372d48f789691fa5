// The safety copy of Tessiro's database and its restore.
#include "importer/CopiaSicurezza.h"

#include "importer/Piattaforma.h"
#include "importer/TestoEccezione.h"
#include "nvdb/Database.h"
#include "nvdb/Exceptions.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A size in megabytes with one decimal and a decimal comma: "12,5 MB".
std::string Megabyte(std::uintmax_t byte) {
    char testo[32];
    // 13107200 bytes give "12.5 MB", then "12,5 MB". The point is replaced only if found, because
    // a locale with a decimal comma has already written one.
    std::snprintf(testo, sizeof testo, "%.1f MB", static_cast<double>(byte) / (1024.0 * 1024.0));
    std::string risultato = testo;
    const auto punto = risultato.find('.');
    if (punto != std::string::npos) risultato[punto] = ',';
    return risultato;
}

// The error_code form does not throw on a failed removal, so the callers below go on to report
// their own error. A file that is not there is no error either.
void RimuoviSeEsiste(const std::string &percorso) {
    std::error_code errore;
    fs::remove(percorso, errore);
}

// Whether another attachment holds the database: one that the engine
// refuses to share with this process, or another attachment of this user.
bool DatabaseInUso(const std::string &percorsoDatabase, const ImpostazioniImportatore &impostazioni) {
    auto database = CreaDatabaseTessiro(impostazioni, percorsoDatabase);
    try {
        database->Connect();
    } catch (const CDataErrorException &errore) {
        // A file the engine cannot read as a database is what the restore
        // replaces; a file it cannot open is held by another engine.
        return errore.GetErrorType() == NVDB::DET_IO;
    }
    // This process's own connection is left out, or the count would never be 0; so are the
    // engine's system attachments.
    const int altri = database->ExecuteScalarInt("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                                 "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    database->Disconnect();
    return altri > 0;
}

} // namespace

// Fixed width from year down to second, so file names built from it sort by local time. Two marks
// taken within the same second are equal.
std::string MarcaTemporale(std::time_t quando) { return OraLocale(quando, "%Y%m%d-%H%M%S"); }

std::string NomeCopiaSicurezza(const std::string &marca) { return "Tessiro-prima-della-migrazione-" + marca + ".fbk"; }

std::string NomeRapportoMigrazione(const std::string &marca) { return "migrazione-" + marca + ".txt"; }

// Takes `available`, the space an ordinary user may fill, which can be less than what is free on
// the disk. It throws if the folder cannot be queried.
std::uintmax_t SpazioLiberoDisco(const std::string &cartella) { return fs::space(cartella).available; }

// Returns the empty text when there is room, otherwise the message to show. The database's present
// size is the measure, and exactly that much free space is enough. With 13107200 bytes needed and
// 10485760 free, the message says "12,5 MB" and "10,0 MB". The free space comes through a
// function, so a caller can supply its own figure.
std::string ControllaSpazioPerCopia(const std::string &percorsoDatabase, const std::string &cartella,
                                    const FunzioneSpazioLibero &spazioLibero) {
    const std::uintmax_t necessario = fs::file_size(percorsoDatabase);
    const std::uintmax_t libero = spazioLibero(cartella);
    if (libero >= necessario) return "";
    return "Spazio su disco insufficiente per la copia di sicurezza di Tessiro: servono almeno " +
           Megabyte(necessario) + " liberi in " + cartella + " (ora liberi: " + Megabyte(libero) +
           ").\nLiberare spazio e riprovare. Tessiro non e' stato modificato.";
}

void CreaCopiaSicurezza(NVDB::DatabaseBase &database, const std::string &percorsoCopia) {
    try {
        database.Backup(percorsoCopia);
    } catch (...) {
        // The cause is read first, while the exception is being handled. The partial file is then
        // removed so that it cannot be mistaken for a usable copy.
        const std::string causa = TestoEccezioneCorrente();
        RimuoviSeEsiste(percorsoCopia);
        throw std::runtime_error("Impossibile creare la copia di sicurezza di Tessiro in " + percorsoCopia +
                                 ". Tessiro non e' stato modificato.\n\n" + causa);
    }
}

// Restores into a new file beside the database, proves that it opens, checks that nobody uses the
// present database, and only then renames the new file over it. Until that rename the database is
// not written, which is why each error before it can say that Tessiro was not modified.
void RipristinaCopiaSicurezza(const std::string &copia, const std::string &cartellaArchivi,
                              const ImpostazioniImportatore &impostazioni) {
    if (!EsisteFile(copia))
        throw std::runtime_error("Impossibile ripristinare: la copia di sicurezza " + copia +
                                 " non esiste. Tessiro non e' stato "
                                 "modificato.");
    const std::string percorsoDatabase = UnisciPercorso(cartellaArchivi, "Tessiro.fdb");
    // The same folder keeps the later rename within one file system, where it can replace the file
    // in one step. The process number keeps two restores running at once apart.
    const std::string ripristinato =
        UnisciPercorso(cartellaArchivi, "Tessiro-ripristino-" + std::to_string(getpid()) + ".fdb");
    // Clears what an earlier run with the same process number may have left.
    RimuoviSeEsiste(ripristinato);
    try {
        auto database = CreaDatabaseTessiro(impostazioni, ripristinato);
        database->Restore(copia, ripristinato);
        // Opening the result shows that the engine accepts it as a database. It is closed again
        // before the file is moved.
        database->Connect();
        database->Disconnect();
    } catch (...) {
        const std::string causa = TestoEccezioneCorrente();
        RimuoviSeEsiste(ripristinato);
        throw std::runtime_error("Impossibile ripristinare la copia di sicurezza " + copia +
                                 ": il file e' danneggiato o non e' una copia di Tessiro. Tessiro non e' stato "
                                 "modificato.\n\n" +
                                 causa);
    }

    struct stat originale {};
    // A missing database is allowed: there is then no use to check and no mode or owner to carry
    // over, and the rename simply puts the file in place.
    const bool esisteva = ::stat(percorsoDatabase.c_str(), &originale) == 0;
    if (esisteva && DatabaseInUso(percorsoDatabase, impostazioni)) {
        RimuoviSeEsiste(ripristinato);
        throw std::runtime_error("Impossibile ripristinare: l'archivio " + percorsoDatabase +
                                 " e' in uso da un altro programma. Chiudere Tessiro e ogni programma che lo usa, "
                                 "poi riprovare. Tessiro non e' stato modificato.");
    }
    if (esisteva) {
        // The engine makes the file with the mode of a new database and as
        // its own process's user: the original's stay. An owner this user
        // may not give is left as the engine made it.
        ::chmod(ripristinato.c_str(), originale.st_mode & 07777);
        // If owner and group together are refused, the second call tries the group alone; -1
        // leaves the owner as it is.
        if (::chown(ripristinato.c_str(), originale.st_uid, originale.st_gid) != 0 &&
            ::chown(ripristinato.c_str(), static_cast<uid_t>(-1), originale.st_gid) != 0) {
            // neither the owner nor the group is this user's to give
        }
    }
    std::error_code errore;
    // The rename puts the new file in place whole, so no half-written database can be seen. A
    // program with the old file open would keep working on that old file, hence the check for use
    // above.
    fs::rename(ripristinato, percorsoDatabase, errore);
    if (errore) {
        RimuoviSeEsiste(ripristinato);
        throw std::runtime_error("Impossibile sostituire " + percorsoDatabase + " con la copia ripristinata: " +
                                 errore.message() + ". Tessiro non e' stato modificato.");
    }
}

// The text holds a command to be typed as it stands, so its option names must match those the
// importer accepts. The paths are quoted because they may contain blanks.
std::string ComeTornareAllaCopia(const std::string &copia, const std::string &cartellaArchivi) {
    return "La copia di sicurezza di Tessiro fatta prima della migrazione e':\n" + copia +
           "\nPer tornare ai dati di prima: importa_quarvo --ripristina \"" + copia + "\" --cartella \"" +
           cartellaArchivi + "\"";
}

// The base class is initialised before the members, so the message is built from `copia` and
// `cartellaArchivi` while they still hold their text; the moves into the members come after.
ArrestoConCopia::ArrestoConCopia(const std::string &testoArresto, std::string copia, std::string cartellaArchivi)
    : std::runtime_error(testoArresto + "\n\nTessiro e' stato modificato solo in parte.\n" +
                         ComeTornareAllaCopia(copia, cartellaArchivi)),
      copia_(std::move(copia)), cartellaArchivi_(std::move(cartellaArchivi)) {}
