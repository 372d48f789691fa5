// Tessiro held for a run.
#include "importer/tessiro/PresaTessiro.h"

#include "importer/sistema/Piattaforma.h"
#include "importer/tessiro/IndiciDifferiti.h"
#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"
#include "nvdb/fb/Service.h"

#include <stdexcept>

namespace {

// Holds the user's database for a run: the constructor attaches, refuses if anyone else is
// attached, reads the properties the build needs, and, through a server, shuts the database down
// to a single user before attaching again. chiuso_ records that shutdown, and the later methods go
// by it. Presta and ChiudiNelServer give up the attachment while the shutdown lasts, Riprendi
// takes it back, and Rilascia, also run by the destructor, ends both. The free functions work
// without a hold.
std::string Campo(NVDB::RecordsetBase &righe, const char *nome) {
    const NVDB::Variant &valore = righe.Field(nome);
    // A null becomes empty text, which AltriAttacchi counts on to choose its wording when an
    // attachment has no host, address or program.
    return valore.IsNull() ? std::string() : valore.GetString();
}

} // namespace

std::string PresaTessiro::AltriAttacchi(NVDB::DatabaseBase &database) {
    boost::shared_ptr<NVDB::RecordsetBase> righe = database.CreateRecordset(NVDB::FO_RO);
    // The query leaves out this attachment and the engine's own, so an empty result means that
    // nobody else is connected.
    righe->Open("SELECT TRIM(MON$USER) AS UTENTE, TRIM(MON$REMOTE_ADDRESS) AS INDIRIZZO, "
                "TRIM(MON$REMOTE_HOST) AS COMPUTER, TRIM(MON$REMOTE_PROCESS) AS PROGRAMMA "
                "FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION",
                "", "");
    std::string testo;
    while (!righe->IsEOF()) {
        // Host and address together read "host (address)"; one alone stands by itself; with
        // neither, the attachment is taken as being on this computer.
        std::string dove = Campo(*righe, "COMPUTER");
        const std::string indirizzo = Campo(*righe, "INDIRIZZO");
        if (dove.empty())
            dove = indirizzo.empty() ? "questo computer" : indirizzo;
        else if (!indirizzo.empty())
            dove += " (" + indirizzo + ")";
        const std::string programma = Campo(*righe, "PROGRAMMA");
        testo += "- utente " + Campo(*righe, "UTENTE") + ", da " + dove + ", programma " +
                 (programma.empty() ? "sconosciuto" : programma) + "\n";
        righe->MoveNext();
    }
    righe->Close();
    return testo;
}

void RimettiInLinea(const ImpostazioniImportatore &impostazioni, const std::string &percorsoDatabase) {
    try {
        // Goes through the services, with no attachment of its own, to undo a shutdown that no
        // Rilascia ended.
        NVDB::fb::Service servizio(impostazioni.server, impostazioni.utente, impostazioni.password);
        servizio.Connect();
        servizio.BringOnline(PercorsoPerIlMotore(percorsoDatabase));
        servizio.Disconnect();
    } catch (const std::exception &) {
        // online already, or the hold that follows says what is wrong
    }
}

bool TessiroLibero(const ImpostazioniImportatore &impostazioni, const std::string &percorsoDatabase) {
    try {
        auto database = CreaDatabaseTessiro(impostazioni, percorsoDatabase);
        database->Connect();
        // The answer holds for this moment only: the attachment is closed again and nothing is
        // reserved.
        const bool libero = PresaTessiro::AltriAttacchi(*database).empty();
        database->Disconnect();
        return libero;
    } catch (const std::exception &) {
        // Any failure to open counts as not free, whatever its cause, so false does not prove that
        // someone is using the database.
        return false;
    }
}

ProprietaTessiro LeggiProprietaTessiro(NVDB::DatabaseBase &database) {
    ProprietaTessiro proprieta;
    proprieta.proprietario = database.ExecuteScalarString("SELECT TRIM(MON$OWNER) FROM MON$DATABASE");
    proprieta.scrittureForzate = database.ExecuteScalarInt("SELECT MON$FORCED_WRITES FROM MON$DATABASE") != 0;
    proprieta.solaLettura = database.ExecuteScalarInt("SELECT MON$READ_ONLY FROM MON$DATABASE") != 0;
    // Read here, from the user's database, because after the restore its inactive indices can't be
    // told from the others.
    proprieta.indiciInattivi = IndiciInattivi(database);
    boost::shared_ptr<NVDB::RecordsetBase> file = database.CreateRecordset(NVDB::FO_RO);
    file->Open("SELECT TRIM(RDB$FILE_NAME) AS NOME, COALESCE(RDB$SHADOW_NUMBER, 0) AS OMBRA FROM RDB$FILES "
               "ORDER BY RDB$SHADOW_NUMBER, RDB$FILE_SEQUENCE",
               "", "");
    while (!file->IsEOF()) {
        const int ombra = static_cast<int>(file->Field("OMBRA").GetLong());
        const std::string nome = Campo(*file, "NOME");
        // RDB$FILES lists shadows and further database files alike; a number above 0 marks a
        // shadow. Number 1 with name X gives "ombra 1: X", while 0 or null puts X among the
        // secondary files.
        if (ombra > 0)
            proprieta.fileOmbra.push_back("ombra " + std::to_string(ombra) + ": " + nome);
        else
            proprieta.fileSecondari.push_back(nome);
        file->MoveNext();
    }
    file->Close();
    return proprieta;
}

namespace {

// "- NAME" a line.
std::string Elenco(const std::vector<std::string> &voci) {
    std::string elenco;
    for (const std::string &voce : voci) elenco += "- " + voce + "\n";
    return elenco;
}

} // namespace

std::string ControllaProprietaTessiro(const ProprietaTessiro &proprieta, const std::string &percorso) {
    // Only the first obstacle found is told, so a user who clears it may meet the next one on the
    // following try; empty text means none.
    if (proprieta.solaLettura)
        return "Il database di Tessiro " + percorso +
               " è in sola lettura (modalità read_only di Firebird): la migrazione non può scriverlo. Rimetterlo in "
               "lettura e scrittura (gfix -mode read_write) e riprovare.";
    // A shadow is a live mirror tied to its path, which the database in use
    // keeps until the swap: the new file could not have it there, and one at
    // another path would change the user's set-up.
    if (!proprieta.fileOmbra.empty())
        return "Il database di Tessiro " + percorso + " ha un file ombra (shadow):\n" + Elenco(proprieta.fileOmbra) +
               "La migrazione non può sostituire il database insieme alla sua ombra. Eliminare l'ombra (DROP SHADOW "
               "numero), eseguire la migrazione, poi ricrearla (CREATE SHADOW) sul nuovo Tessiro.";
    if (!proprieta.fileSecondari.empty())
        return "Il database di Tessiro " + percorso + " è diviso in più file:\n" + Elenco(proprieta.fileSecondari) +
               "La migrazione sostituisce un database di un solo file. Riunirlo in un file (gbak -b, poi gbak -c) e "
               "riprovare.";
    return "";
}

PresaTessiro::PresaTessiro(const ImpostazioniImportatore &impostazioni, std::string percorsoDatabase)
    : impostazioni_(impostazioni), percorso_(std::move(percorsoDatabase)) {
    database_ = CreaDatabaseTessiro(impostazioni_, percorso_);
    try {
        database_->Connect();
    } catch (const std::exception &errore) {
        // Another engine holds the file: its monitoring tables are out of
        // reach, the processes of this computer that hold it are not.
        const std::string processi = impostazioni_.server.empty() ? ProcessiCheApronoIlFile(percorso_) : "";
        // With a server, or when no local process is found, the engine's own error goes on
        // unchanged.
        if (processi.empty()) throw;
        throw std::runtime_error(std::string(errore.what()) + "\n\nLo usano su questo computer:\n" + processi);
    }
    const std::string altri = AltriAttacchi(*database_);
    if (!altri.empty()) {
        database_->Disconnect();
        throw std::runtime_error("Il database di Tessiro " + percorso_ +
                                 " è in uso. Chiudere Tessiro e ogni programma che lo usa, su questo e sugli altri "
                                 "computer, poi riprovare.\nLo usano:\n" +
                                 altri);
    }
    proprieta_ = LeggiProprietaTessiro(*database_);
    // Without a server the hold is the attachment itself, left open here; chiuso_ is not set, so
    // Presta and ChiudiNelServer leave it alone.
    if (impostazioni_.server.empty()) return;
    // Through a server: no one else may arrive from here on.
    database_->Disconnect();
    NVDB::fb::Service servizio(impostazioni_.server, impostazioni_.utente, impostazioni_.password);
    servizio.Connect();
    try {
        // The run's own attachment is closed by now, so it can't stand in the way. A program that
        // connected after the check above can still make this fail.
        servizio.ShutdownSingleUser(PercorsoPerIlMotore(percorso_));
    } catch (const std::exception &errore) {
        throw std::runtime_error("Il database di Tessiro " + percorso_ +
                                 " è in uso da un altro programma e non può essere riservato alla migrazione. "
                                 "Chiudere Tessiro e ogni programma che lo usa, poi riprovare.\n\n" +
                                 errore.what());
    }
    // Set as soon as the shutdown has succeeded and before attaching again, so that Rilascia knows
    // there is a database to bring back online.
    chiuso_ = true;
    servizio.Disconnect();
    try {
        database_->Connect();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the shutdown has to be undone here
        // or the user's database would stay closed to others.
        Rilascia();
        throw;
    }
}

PresaTessiro::~PresaTessiro() {
    try {
        Rilascia();
    } catch (...) {
        // the hold ends whatever the engine says; an error here has no one to tell
    }
}

void PresaTessiro::Presta() {
    // A single-user shutdown admits one attachment at a time, so this one must go before another
    // can be opened. Riprendi takes it back.
    if (chiuso_ && database_->IsConnected()) database_->Disconnect();
}

void PresaTessiro::ChiudiNelServer() {
    if (!chiuso_) return;
    // The attachment goes first, then the server is told not to linger, so that it lets go of the
    // file. chiuso_ stays true: bringing the database online is still left to Rilascia.
    if (database_->IsConnected()) database_->Disconnect();
    NVDB::fb::Service servizio(impostazioni_.server, impostazioni_.utente, impostazioni_.password);
    servizio.Connect();
    servizio.CloseWithoutLinger(PercorsoPerIlMotore(percorso_));
    servizio.Disconnect();
}

void PresaTessiro::Riprendi() {
    // May be called whether or not the attachment was given up; one still open is kept.
    if (!database_->IsConnected()) database_->Connect();
}

void PresaTessiro::Rilascia() {
    if (database_ && database_->IsConnected()) database_->Disconnect();
    if (!chiuso_) return;
    // Cleared before the service calls, so the database is brought online at most once: a second
    // call, the destructor's included, stops at the test above even if this one throws.
    chiuso_ = false;
    NVDB::fb::Service servizio(impostazioni_.server, impostazioni_.utente, impostazioni_.password);
    servizio.Connect();
    servizio.BringOnline(PercorsoPerIlMotore(percorso_));
    servizio.Disconnect();
}
