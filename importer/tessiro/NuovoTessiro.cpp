// The new Tessiro beside the user's: names, build, free space, swap, leftovers.
#include "importer/tessiro/NuovoTessiro.h"
#include "importer/interfaccia/Arresti.h"

#include "comune/TrattoSuDisco.h"

#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/CostruzioneIndici.h"
#include "importer/tessiro/FileTessiro.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "importer/tessiro/IndiciDifferiti.h"
#include "nvdb/Database.h"
#include "nvdb/fb/Service.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char *const PREFISSO_IN_COSTRUZIONE = "Tessiro-in-costruzione-";

// A table name as a SIMILAR TO pattern that matches only that name: the
// underscore, a wildcard there, as a class of itself.
std::string ModelloEsatto(const std::string &tabella) {
    std::string modello;
    for (char c : tabella) {
        if (c == '_')
            modello += "[_]";
        else
            modello += c;
    }
    return modello;
}

std::string Cartella(const std::string &percorso) {
    const std::string cartella = fs::path(percorso).parent_path().string();
    return cartella.empty() ? "." : cartella;
}

// Puts what the file system holds of a file or folder on the disk. A file's
// data with `passo` goes a piece at a time (MettiTrattoSuDisco), each piece
// told, then the rest with its metadata.
void SincronizzaSuDisco(const std::string &percorso, bool cartella,
                        const std::function<void(long long fatti, long long totale)> &passo = {}) {
    const int fd = ::open(percorso.c_str(), cartella ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) throw std::runtime_error("impossibile aprire " + percorso + ": " + std::strerror(errno));
    int esito = 0;
#ifdef __linux__
    struct stat stato {};
    if (!cartella && passo && ::fstat(fd, &stato) == 0) {
        const long long totale = stato.st_size;
        const std::string suaCartella = Cartella(percorso);
        for (long long fatti = 0; fatti < totale && esito == 0;) {
            const long long pezzo = std::min(TRATTO_SU_DISCO, totale - fatti);
            if (const int codice = MettiTrattoSuDisco(fd, fatti, pezzo, suaCartella); codice != 0) {
                esito = -1;
                errno = codice;
            }
            fatti += pezzo;
            if (esito == 0) passo(fatti, totale);
        }
    }
#endif
    if (esito == 0) esito = ::fsync(fd);
    const int errore = errno;
    ::close(fd);
    if (esito != 0)
        throw std::runtime_error("impossibile scrivere su disco " + percorso + ": " + std::strerror(errore));
}

} // namespace

std::string NomeTessiroInCostruzione(const std::string &marca) { return PREFISSO_IN_COSTRUZIONE + marca + ".fdb"; }
std::string NomeCopiaFdb(const std::string &marca) { return "Tessiro-prima-della-migrazione-" + marca + ".fdb"; }
std::string NomeTessiroProva(const std::string &marca) { return "Tessiro-prova-" + marca + ".fdb"; }
std::string NomeTessiroPrimaDelRipristino(const std::string &marca) {
    return "Tessiro-prima-del-ripristino-" + marca + ".fdb";
}

void RimuoviSeEsiste(const std::string &percorso) {
    std::error_code errore;
    fs::remove(percorso, errore);
}

std::uintmax_t SpazioPerNuovoTessiro(std::uintmax_t byteTessiro, std::uintmax_t byteInterscambio) {
    const auto righeImportate =
        static_cast<std::uintmax_t>(FATTORE_INTERSCAMBIO * static_cast<double>(byteInterscambio));
    return byteTessiro + std::max(byteTessiro, righeImportate);
}

std::string ControllaSpazioPerNuovoTessiro(const std::string &percorsoDatabase, const std::string &fileScambio,
                                           const std::string &cartella, const FunzioneSpazioLibero &spazioLibero) {
    const std::uintmax_t necessario =
        SpazioPerNuovoTessiro(fs::file_size(percorsoDatabase), fs::file_size(fileScambio));
    const std::uintmax_t libero = spazioLibero(cartella);
    if (libero >= necessario) return "";
    std::string copie;
    std::error_code errore;
    std::vector<std::pair<std::string, std::uintmax_t>> trovate;
    for (const auto &voce : fs::directory_iterator(cartella, errore)) {
        const std::string nome = voce.path().filename().string();
        for (const char *prefisso :
             {"Tessiro-prima-della-migrazione-", "Tessiro-prima-del-ripristino-", "Tessiro-prova-"})
            if (nome.rfind(prefisso, 0) == 0 && voce.is_regular_file(errore))
                trovate.emplace_back(voce.path().string(), voce.file_size(errore));
    }
    std::sort(trovate.begin(), trovate.end());
    for (const auto &[percorso, byte] : trovate) copie += "- " + percorso + " (" + Megabyte(byte) + ")\n";
    if (!copie.empty())
        copie = "\nNella cartella ci sono copie di Tessiro lasciate da migrazioni, ripristini o prove di prima, che "
                "si possono spostare altrove o eliminare se non servono più:\n" +
                copie;
    return "Spazio su disco insufficiente per preparare il nuovo Tessiro accanto a quello attuale: servono almeno " +
           Megabyte(necessario) + " liberi in " + cartella + " (ora liberi: " + Megabyte(libero) +
           ").\nLiberare spazio e riprovare." + copie;
}

std::vector<std::string>
CostruisciNuovoTessiro(const ImpostazioniImportatore &impostazioni, const std::string &percorsoDatabase,
                       const std::string &percorsoNuovo, const ProprietaTessiro &proprieta,
                       const std::vector<std::string> &tabelle, const std::vector<std::string> &lette,
                       const std::function<void(const std::string &riga)> &perRiga, const SeguitoCostruzione &seguito) {
    const std::string backup = fs::path(percorsoNuovo).replace_extension(".fbk").string();
    std::string modello;
    for (const std::string &tabella : tabelle) modello += (modello.empty() ? "" : "|") + ModelloEsatto(tabella);
    // Through the embedded engine no password is checked, and the restore
    // gives the new database the user's owner; through a server only the
    // importer's login can sign in.
    const bool incorporato = impostazioni.server.empty();
    const std::string utente =
        incorporato && !proprieta.proprietario.empty() ? proprieta.proprietario : impostazioni.utente;
    try {
        NVDB::fb::Service servizio(impostazioni.server, utente, impostazioni.password);
        servizio.Connect();
        servizio.StartBackup(PercorsoPerIlMotore(percorsoDatabase), PercorsoPerIlMotore(backup), modello);
        servizio.Wait(perRiga);
        servizio.StartRestore(PercorsoPerIlMotore(backup), PercorsoPerIlMotore(percorsoNuovo), true);
        servizio.Wait(perRiga);
        // The restore gives the new file the user's forced writes; it is
        // nobody's database yet (a stop throws it away), so its pages are
        // written out only at the end, before the swap.
        servizio.SetForcedWrites(PercorsoPerIlMotore(percorsoNuovo), false);
        servizio.Disconnect();
        RimuoviSeEsiste(backup);
        // A restore that could not finish leaves the database shut down.
        auto nuovo = CreaDatabaseTessiro(impostazioni, percorsoNuovo);
        nuovo->Connect();
        const int chiuso = nuovo->ExecuteScalarInt("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE");
        if (chiuso != 0) {
            nuovo->Disconnect();
            throw std::runtime_error("il database ricostruito non è in linea");
        }
        // A kept table whose rows refer to a migrated one stops here, before
        // the import: the row it refers to is gone.
        const OrdineIndici ordine = OrdinaIndici(LeggiIndici(*nuovo), tabelle, lette, proprieta.indiciInattivi);
        CostruisciIndici(*nuovo, ordine.primaDellImportazione, {}, seguito);
        nuovo->Disconnect();
        return ordine.dopoLImportazione;
    } catch (const RunInterrotta &) {
        RimuoviSeEsiste(backup);
        RimuoviSeEsiste(percorsoNuovo);
        throw;
    } catch (...) {
        const std::string causa = TestoEccezioneCorrente();
        RimuoviSeEsiste(backup);
        RimuoviSeEsiste(percorsoNuovo);
        throw std::runtime_error("Impossibile preparare il nuovo Tessiro in " + percorsoNuovo + ".\n\n" + causa);
    }
}

void PreparaPerLaSostituzione(const ImpostazioniImportatore &impostazioni, const std::string &percorsoNuovo,
                              const std::string &percorsoModello, bool scrittureForzate,
                              const std::function<void(long long fatti, long long totale)> &passo) {
    NVDB::fb::Service servizio(impostazioni.server, impostazioni.utente, impostazioni.password);
    servizio.Connect();
    servizio.SetForcedWrites(PercorsoPerIlMotore(percorsoNuovo), scrittureForzate);
    // A server keeps a database with LINGER open after its last attachment:
    // the new file must be closed there before it takes another name.
    if (!impostazioni.server.empty()) servizio.CloseWithoutLinger(PercorsoPerIlMotore(percorsoNuovo));
    servizio.Disconnect();
    DaiIdentita(percorsoNuovo, percorsoModello);
    SincronizzaSuDisco(percorsoNuovo, false, passo);
}

namespace {

// link(2) refused because the file system has no hard links (FAT, exFAT,
// some network shares), or will not give one to this file.
bool SenzaCollegamenti(int errore) {
    return errore == EPERM || errore == ENOTSUP || errore == EOPNOTSUPP || errore == EMLINK || errore == ENOSYS;
}

} // namespace

void ScambiaFile(const std::string &percorsoDatabase, const std::string &percorsoNuovo,
                 const std::string &percorsoCopia, GiornaleMigrazione &giornale) {
    auto nonAlSuoPosto = [&percorsoDatabase](int errore, const std::string &seguito = "") {
        return std::runtime_error("Impossibile mettere il nuovo Tessiro al posto di " + percorsoDatabase + ": " +
                                  std::strerror(errore) + "." + seguito);
    };
    auto nonConservato = [&](int errore) {
        return std::runtime_error("Impossibile conservare " + percorsoDatabase + " come " + percorsoCopia + ": " +
                                  std::strerror(errore) + ".");
    };
    giornale.Collega(percorsoCopia);
    if (::link(percorsoDatabase.c_str(), percorsoCopia.c_str()) == 0) {
        giornale.Scambia(percorsoNuovo);
        if (::rename(percorsoNuovo.c_str(), percorsoDatabase.c_str()) != 0) {
            const int errore = errno;
            ::unlink(percorsoCopia.c_str());
            throw nonAlSuoPosto(errore);
        }
    } else if (SenzaCollegamenti(errno)) {
        // Two renames: the journal lets the next start finish the swap if
        // the computer stops between them.
        giornale.Rinomina(percorsoCopia);
        giornale.Scambia(percorsoNuovo);
        if (::rename(percorsoDatabase.c_str(), percorsoCopia.c_str()) != 0) throw nonConservato(errno);
        if (::rename(percorsoNuovo.c_str(), percorsoDatabase.c_str()) != 0) {
            const int errore = errno;
            if (::rename(percorsoCopia.c_str(), percorsoDatabase.c_str()) != 0)
                throw nonAlSuoPosto(errore, " I dati di prima sono in " + percorsoCopia + ": rinominarlo in " +
                                                percorsoDatabase + ".");
            throw nonAlSuoPosto(errore);
        }
    } else {
        throw nonConservato(errno);
    }
    giornale.Scambiato();
    // The rename itself is on the disk once the folder is.
    try {
        SincronizzaSuDisco(Cartella(percorsoDatabase), true);
    } catch (const std::exception &) {
        // the rename is done; a folder that cannot be synced is the file system's own affair
    }
}
