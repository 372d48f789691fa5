// The safety copy of Tessiro's database and its restore.
#include "importer/tessiro/CopiaSicurezza.h"

#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/FileTessiro.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "importer/tessiro/NuovoTessiro.h"
#include "importer/tessiro/PresaTessiro.h"
#include "nvdb/Database.h"
#include "nvdb/Exceptions.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string NomeCopiaSicurezza(const std::string &marca) { return "Tessiro-prima-della-migrazione-" + marca + ".fbk"; }

// The room needed is the size of the database file, and exactly that much is enough. The free
// space comes through the function passed in, and both figures go into the message.
std::string ControllaSpazioPerCopia(const std::string &percorsoDatabase, const std::string &cartella,
                                    const FunzioneSpazioLibero &spazioLibero) {
    // This form of file_size throws when the file can't be read, so a missing database is an
    // exception and not a message returned.
    const std::uintmax_t necessario = fs::file_size(percorsoDatabase);
    const std::uintmax_t libero = spazioLibero(cartella);
    if (libero >= necessario) return "";
    return "Spazio su disco insufficiente per la copia di sicurezza di Tessiro: servono almeno " +
           Megabyte(necessario) + " liberi in " + cartella + " (ora liberi: " + Megabyte(libero) +
           ").\nLiberare spazio e riprovare. Tessiro non è stato modificato.";
}

void CreaCopiaSicurezza(NVDB::DatabaseBase &database, const std::string &percorsoCopia) {
    try {
        database.Backup(percorsoCopia);
    } catch (...) {
        // The cause is read while the exception is still being handled; the partial file then goes
        // before the new error is thrown, so no half-written backup is left under the name of a
        // good one.
        const std::string causa = TestoEccezioneCorrente();
        RimuoviSeEsiste(percorsoCopia);
        throw std::runtime_error("Impossibile creare la copia di sicurezza di Tessiro in " + percorsoCopia +
                                 ". Tessiro non è stato modificato.\n\n" + causa);
    }
}

// Works in stages: check, take hold of Tessiro, make the new database ready under a temporary
// name, open it as a test, and then change names. Tessiro's own file keeps its name until the last
// stage, so a copy that turns out to be damaged costs nothing.
std::string RipristinaCopiaSicurezza(const std::string &copia, const std::string &cartellaArchivi,
                                     const ImpostazioniImportatore &impostazioni) {
    if (!EsisteFile(copia))
        throw std::runtime_error("Impossibile ripristinare: la copia di sicurezza " + copia +
                                 " non esiste. Tessiro non è stato modificato.");
    // The real file behind Tessiro.fdb is the one replaced, where it is.
    const FileTessiro file = RisolviTessiro(cartellaArchivi);
    const std::string percorsoDatabase = file.reale;
    const bool esisteva = file.esiste;
    if (esisteva) {
        const std::string rifiuto = ControllaFileTessiro(file, !impostazioni.server.empty());
        if (!rifiuto.empty()) throw std::runtime_error("Impossibile ripristinare: " + rifiuto);
    }
    // The database that takes Tessiro's place is made ready beside it under
    // another name: a backup restored, or a database copy moved into the
    // folder (copied, from another file system, where the copy then stays).
    const bool fdb = fs::path(copia).extension() == ".fdb";
    // In the same folder as the real file, so that the final step is a rename within one file
    // system and not a copy.
    const std::string ripristinato =
        UnisciPercorso(file.cartella, "Tessiro-ripristino-" + std::to_string(getpid()) + ".fdb");
    // Stays null when there was no Tessiro to hold; the code that uses it comes after the return
    // for that case.
    std::unique_ptr<PresaTessiro> presa;
    try {
        if (esisteva) presa = std::make_unique<PresaTessiro>(impostazioni, percorsoDatabase);
    } catch (...) {
        throw std::runtime_error("Impossibile ripristinare: l'archivio " + percorsoDatabase +
                                 " è in uso da un altro programma. Chiudere Tessiro e ogni programma che lo usa, "
                                 "poi riprovare. Tessiro non è stato modificato.\n\n" +
                                 TestoEccezioneCorrente());
    }
    // What the restore makes or moves is in its journal until it is done.
    GiornaleMigrazione giornale(file.cartella, percorsoDatabase);
    // True only when the user's copy itself was renamed. After a file copy or a restored backup
    // the original is still in its place, and rimettiCopia does nothing.
    bool spostata = false;
    // A copy that cannot be used goes back to its own name.
    auto rimettiCopia = [&] {
        if (spostata) {
            // The form with an error code does not throw, so a failed return of the copy can't
            // hide the error being reported. The journal entry is then kept, because the copy
            // still has the temporary name.
            std::error_code errore;
            fs::rename(ripristinato, copia, errore);
            if (!errore) giornale.Tolto(ripristinato);
        }
    };
    try {
        if (fdb) {
            std::error_code errore;
            // Recorded before the rename: if the process dies in between, the journal still tells
            // where the user's copy came from.
            giornale.Sposta(ripristinato, copia);
            fs::rename(copia, ripristinato, errore);
            spostata = !errore;
            if (errore) {
                // Another file system: a copy of it, the original left where it is.
                giornale.Crea(ripristinato);
                // Without an overwrite option this fails if the target exists. It also sets errore
                // anew, so the test below judges the copying and no longer the failed rename.
                fs::copy_file(copia, ripristinato, errore);
            }
            if (errore) throw std::runtime_error(errore.message());
        } else {
            giornale.Crea(ripristinato);
            // The database object is made for the new file's path, not for Tessiro's, so the
            // restore writes beside the current database.
            CreaDatabaseTessiro(impostazioni, ripristinato)->Restore(copia, ripristinato);
        }
        giornale.Creato(ripristinato);
        auto database = CreaDatabaseTessiro(impostazioni, ripristinato);
        database->Connect();
        // Connecting shows that the file opens as a database; mode 0 means online. A database left
        // shut down would lock users out once it had Tessiro's name, so it is refused here.
        const int chiuso = database->ExecuteScalarInt("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE");
        database->Disconnect();
        if (chiuso != 0) throw std::runtime_error("il database della copia non è in linea");
    } catch (...) {
        const std::string causa = TestoEccezioneCorrente();
        // Puts a moved copy back under the name the user knows before that name appears in the
        // message.
        rimettiCopia();
        throw std::runtime_error("Impossibile ripristinare la copia di sicurezza " + copia +
                                 ": il file è danneggiato o non è una copia di Tessiro. Tessiro non è stato "
                                 "modificato.\n\n" +
                                 causa);
    }
    if (!esisteva) {
        std::error_code errore;
        // With no database to replace, one rename is enough: there is no hold to release and
        // nothing to keep aside.
        fs::rename(ripristinato, percorsoDatabase, errore);
        if (errore) {
            rimettiCopia();
            throw std::runtime_error("Impossibile mettere la copia al posto di " + percorsoDatabase + ": " +
                                     errore.message());
        }
        giornale.Tolto(ripristinato);
        return "";
    }
    // The same swap as a migration's: the database replaced stays as a copy.
    const std::string sostituito =
        UnisciPercorso(file.cartella, NomeTessiroPrimaDelRipristino(MarcaTemporale(std::time(nullptr))));
    try {
        // The order matters: the new file gets its settings, the forced writes among them, while
        // it still has its temporary name; then the server lets go of the old database, and after
        // that the files change names.
        PreparaPerLaSostituzione(impostazioni, ripristinato, percorsoDatabase, presa->Proprieta().scrittureForzate);
        presa->ChiudiNelServer();
        ScambiaFile(percorsoDatabase, ripristinato, sostituito, giornale);
    } catch (...) {
        const std::string causa = TestoEccezioneCorrente();
        rimettiCopia();
        throw std::runtime_error("Impossibile sostituire " + percorsoDatabase + " con la copia: " + causa);
    }
    // Cleared after the swap has succeeded, since the temporary name is then no longer in use.
    giornale.Tolto(ripristinato);
    presa->DopoLoScambio(sostituito);
    // The hold lasts until the swap is finished, to keep other programs from opening Tessiro
    // halfway through.
    presa->Rilascia();
    return sostituito;
}

// Both paths go through CitazioneShell because the line is meant to be typed in a shell, where a
// space in a folder name would split the argument.
std::string ComeTornareAllaCopia(const std::string &copia, const std::string &cartellaArchivi) {
    return "La copia di sicurezza di Tessiro fatta prima della migrazione è:\n" + copia +
           "\nPer tornare ai dati di prima: importa_quarvo --ripristina " + CitazioneShell(copia) + " --cartella " +
           CitazioneShell(cartellaArchivi);
}
