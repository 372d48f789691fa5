// Tessiro held for a run.
#include "importer/PresaTessiro.h"

#include "importer/IndiciDifferiti.h"
#include "importer/Piattaforma.h"
#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"
#include "nvdb/fb/Service.h"

#include <stdexcept>

namespace {

// Holds the Tessiro database for one run so that no one else changes it meanwhile. The constructor
// attaches, refuses if others are attached and reads the properties the build needs; through a
// server it then shuts the database to a single user and attaches again. Presta and Riprendi lend
// and retake the attachment, and Rilascia undoes the hold. The flag chiuso_ records that a
// shutdown has to be undone.
std::string Campo(NVDB::RecordsetBase &righe, const char *nome) {
    const NVDB::Variant &valore = righe.Field(nome);
    return valore.IsNull() ? std::string() : valore.GetString();
}

} // namespace

// Lists the other attachments, one line each, leaving out the engine's own and the one asking.
// Callers take an empty text to mean that Tessiro is free.
std::string PresaTessiro::AltriAttacchi(NVDB::DatabaseBase &database) {
    boost::shared_ptr<NVDB::RecordsetBase> righe = database.CreateRecordset(NVDB::FO_RO);
    righe->Open("SELECT TRIM(MON$USER) AS UTENTE, TRIM(MON$REMOTE_ADDRESS) AS INDIRIZZO, "
                "TRIM(MON$REMOTE_HOST) AS COMPUTER, TRIM(MON$REMOTE_PROCESS) AS PROGRAMMA "
                "FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION",
                "", "");
    std::string testo;
    while (!righe->IsEOF()) {
        std::string dove = Campo(*righe, "COMPUTER");
        const std::string indirizzo = Campo(*righe, "INDIRIZZO");
        // Prefers the computer's name, with the address in brackets if known, then the address
        // alone, then this computer.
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

// Lifts a shutdown that may still be in force. It is a best effort: the caller learns nothing of a
// failure.
void RimettiInLinea(const ImpostazioniImportatore &impostazioni, const std::string &percorsoDatabase) {
    try {
        NVDB::fb::Service servizio(impostazioni.server, impostazioni.utente, impostazioni.password);
        servizio.Connect();
        servizio.BringOnline(PercorsoPerIlMotore(percorsoDatabase));
        servizio.Disconnect();
    } catch (const std::exception &) {
        // online already, or the hold that follows says what is wrong
    }
}

// Answers for this moment and holds nothing afterwards. A failed connection counts as not free.
bool TessiroLibero(const ImpostazioniImportatore &impostazioni, const std::string &percorsoDatabase) {
    try {
        auto database = CreaDatabaseTessiro(impostazioni, percorsoDatabase);
        database->Connect();
        const bool libero = PresaTessiro::AltriAttacchi(*database).empty();
        database->Disconnect();
        return libero;
    } catch (const std::exception &) {
        return false;
    }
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
        // With a server, or when no process is found, there is nothing to add and the original
        // error goes on unchanged.
        if (processi.empty()) throw;
        throw std::runtime_error(std::string(errore.what()) + "\n\nLo usano su questo computer:\n" + processi);
    }
    const std::string altri = AltriAttacchi(*database_);
    if (!altri.empty()) {
        database_->Disconnect();
        throw std::runtime_error("Il database di Tessiro " + percorso_ +
                                 " e' in uso. Chiudere Tessiro e ogni programma che lo usa, su questo e sugli altri "
                                 "computer, poi riprovare. Tessiro non e' stato modificato.\nLo usano:\n" +
                                 altri);
    }
    // Read while this attachment is open, before the shutdown.
    proprieta_.proprietario = database_->ExecuteScalarString("SELECT TRIM(MON$OWNER) FROM MON$DATABASE");
    proprieta_.scrittureForzate = database_->ExecuteScalarInt("SELECT MON$FORCED_WRITES FROM MON$DATABASE") != 0;
    proprieta_.indiciInattivi = IndiciInattivi(*database_);
    // With the embedded engine the open attachment is itself the hold. It stays connected, and
    // there is no shutdown to undo.
    if (impostazioni_.server.empty()) return;
    // Through a server: no one else may arrive from here on.
    database_->Disconnect();
    // The own attachment was given up first because the shutdown leaves room for one. If the
    // service refuses, the engine's text is added to the message.
    NVDB::fb::Service servizio(impostazioni_.server, impostazioni_.utente, impostazioni_.password);
    servizio.Connect();
    try {
        servizio.ShutdownSingleUser(PercorsoPerIlMotore(percorso_));
    } catch (const std::exception &errore) {
        throw std::runtime_error("Il database di Tessiro " + percorso_ +
                                 " e' in uso da un altro programma e non puo' essere riservato alla migrazione. "
                                 "Chiudere Tessiro e ogni programma che lo usa, poi riprovare. Tessiro non e' "
                                 "stato modificato.\n\n" +
                                 errore.what());
    }
    // Set as soon as the shutdown has succeeded, before anything else can throw, so that Rilascia
    // knows to bring the database back online.
    chiuso_ = true;
    servizio.Disconnect();
    try {
        database_->Connect();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the shutdown has to be undone here
        // or Tessiro would stay closed to its users.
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

// Frees the single place for another attachment while the shutdown keeps the rest out. Without a
// shutdown it does nothing, since disconnecting would give up the hold.
void PresaTessiro::Presta() {
    if (chiuso_ && database_->IsConnected()) database_->Disconnect();
}

void PresaTessiro::Riprendi() {
    if (!database_->IsConnected()) database_->Connect();
}

void PresaTessiro::Rilascia() {
    if (database_ && database_->IsConnected()) database_->Disconnect();
    if (!chiuso_) return;
    // Cleared before the attempt, so a second call, such as the destructor's after an error here,
    // does not try again.
    chiuso_ = false;
    NVDB::fb::Service servizio(impostazioni_.server, impostazioni_.utente, impostazioni_.password);
    servizio.Connect();
    servizio.BringOnline(PercorsoPerIlMotore(percorso_));
    servizio.Disconnect();
}
