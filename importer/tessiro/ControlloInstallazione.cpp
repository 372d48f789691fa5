// The checks of Tessiro's installation before a run.
#include "importer/tessiro/ControlloInstallazione.h"

#include "importer/sistema/Piattaforma.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "importer/tessiro/NuovoTessiro.h"
#include "importer/tessiro/PresaTessiro.h"
#include "nvdb/Database.h"
#include "nvdb/fb/Attachment.h"
#include "nvdb/fb/Exceptions.h"

#include <filesystem>
#include <unistd.h>

namespace {

// The engine's "no permission for CREATE access to DATABASE".
constexpr int ISC_NO_PRIV = 335544352;

} // namespace

// Answers by trying, since the server itself decides whether the user may create a file there. An
// exception other than the client layer's SQLException passes on to the caller.
std::string DirittoDiCreareDatabase(const ImpostazioniImportatore &impostazioni, const std::string &reale) {
    const std::string cartella = std::filesystem::path(reale).parent_path().string();
    // The process number keeps the trial files of two importers running at once apart.
    const std::string prova = UnisciPercorso(cartella, "Tessiro-prova-diritti-" + std::to_string(::getpid()) + ".fdb");
    GiornaleMigrazione giornale(cartella, reale);
    // Written before the file exists, so that an importer killed between Create and Drop leaves a
    // record of the trial file's name.
    giornale.Crea(prova);
    try {
        NVDB::fb::Attachment database(impostazioni.server, PercorsoPerIlMotore(prova), impostazioni.utente,
                                      impostazioni.password);
        database.Create("", false);
        giornale.Creato(prova);
        database.Drop();
        giornale.Tolto(prova);
        return "";
    } catch (const NVDB::fb::SQLException &errore) {
        const std::string quindi = ", e il nuovo Tessiro non può essere preparato accanto a quello attuale. Tessiro "
                                   "viene quindi modificato sul posto, dopo una copia di sicurezza (.fbk).";
        // The missing right gets its own text because an administrator can grant it; any other
        // engine error names the folder instead. Either text makes the caller choose the run in
        // place.
        if (errore.EngineCode() == ISC_NO_PRIV)
            return "Il server Firebird " + impostazioni.server + " non permette all'utente " + impostazioni.utente +
                   " di creare database" + quindi +
                   " Per la sostituzione in un solo passo, l'amministratore del server può dare il diritto con: "
                   "GRANT CREATE DATABASE TO USER " +
                   impostazioni.utente + "\n\n" + errore.what();
        return "Il server Firebird " + impostazioni.server + " non riesce a creare un database nella cartella " +
               cartella + quindi + "\n\n" + errore.what();
    }
}

// The checks go from the database's properties to the server's right and then to the file, and the
// first that decides ends the function. A caller reads rifiuto first: when it is set, accanto may
// still hold its initial true.
SceltaInstallazione ControllaInstallazione(const ImpostazioniImportatore &impostazioni, const FileTessiro &file) {
    SceltaInstallazione scelta;
    const bool server = !impostazioni.server.empty();
    // Through a server on another computer the file is not seen here.
    if (!file.esiste) {
        // No warning and no refusal here: the run goes in place, and the checks below, which need
        // the real file, are left out.
        scelta.accanto = false;
        return scelta;
    }
    try {
        auto database = CreaDatabaseTessiro(impostazioni, file.reale);
        database->Connect();
        const ProprietaTessiro proprieta = LeggiProprietaTessiro(*database);
        // Disconnected before the checks that follow, so that this connection does not itself keep
        // the file in use.
        database->Disconnect();
        scelta.rifiuto = ControllaProprietaTessiro(proprieta, file.reale);
        if (!scelta.rifiuto.empty()) return scelta;
    } catch (const std::exception &) {
        // in use, or refused: the hold says so in its own words, when it comes
    }
    if (server) {
        // Asked of a server alone; the embedded engine goes straight to the file's check. A
        // warning sets accanto to false and skips that check, which concerns the swap.
        scelta.avviso = DirittoDiCreareDatabase(impostazioni, file.reale);
        scelta.accanto = scelta.avviso.empty();
        if (!scelta.accanto) return scelta;
    }
    scelta.rifiuto = ControllaFileTessiro(file, server);
    return scelta;
}
