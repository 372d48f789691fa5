// Tessiro held for a whole run: from the check of the file to the swap no
// other attachment may use Tessiro.fdb. An attachment already there stops the
// run before anything is done, with a message that names who holds it (from
// the engine's monitoring tables). Through the embedded engine the held
// attachment itself keeps every other process out (the engine opens the file
// for this process alone); through a server the database is also put in
// single-user shutdown, and brought back online when the hold ends, however
// the run ends.
#pragma once

#include "importer/tessiro/AperturaTessiro.h"
#include "importer/tessiro/NuovoTessiro.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace NVDB {
class DatabaseBase;
}

// Reads what the build needs to know of the database (ProprietaTessiro) from
// an attachment to it.
ProprietaTessiro LeggiProprietaTessiro(NVDB::DatabaseBase &database);

// The refusal of a run on a database with these properties (read-only, a
// shadow, several files), in Italian first, saying what to do; empty when
// there is none.
std::string ControllaProprietaTessiro(const ProprietaTessiro &proprieta, const std::string &percorso);

// Brings a database of a server back online after a hold that did not end
// (a run killed): quietly, as a database already online is left as it is.
void RimettiInLinea(const ImpostazioniImportatore &impostazioni, const std::string &percorsoDatabase);

// Whether the database opens with no other attachment there: nobody, not
// even a run in progress, holds it.
bool TessiroLibero(const ImpostazioniImportatore &impostazioni, const std::string &percorsoDatabase);

class PresaTessiro {
public:
    // Attaches and checks; throws std::runtime_error naming the holders (or
    // the engine's refusal, a database in use, as it comes).
    PresaTessiro(const ImpostazioniImportatore &impostazioni, std::string percorsoDatabase);
    ~PresaTessiro();
    PresaTessiro(const PresaTessiro &) = delete;
    PresaTessiro &operator=(const PresaTessiro &) = delete;

    // The held attachment (connected while the hold lasts and is not lent).
    NVDB::DatabaseBase &Database() { return *database_; }
    // The owner and the write mode of the held database.
    const ProprietaTessiro &Proprieta() const { return proprieta_; }

    // Through a server the single-user shutdown admits one attachment: the
    // backup service takes it between Presta and Riprendi. Through the
    // embedded engine the attachment stays.
    void Presta();
    void Riprendi();

    // Through a server, right before the swap: the held attachment ends and
    // the server closes the database whatever its LINGER (it stays shut down,
    // so no one arrives). Through the embedded engine nothing is done.
    void ChiudiNelServer();

    // After the swap the held file is the safety copy at `percorsoCopia`:
    // that is the file the end of the hold brings back online.
    void DopoLoScambio(const std::string &percorsoCopia) { percorso_ = percorsoCopia; }

    // Ends the hold: detaches, and through a server brings the database back
    // online. Safe to call twice; the destructor calls it, swallowing errors.
    void Rilascia();

    // The text naming the other attachments of a connected database (user,
    // computer or address, program), one a line; empty when there is none.
    static std::string AltriAttacchi(NVDB::DatabaseBase &database);

private:
    ImpostazioniImportatore impostazioni_;
    std::string percorso_;
    boost::shared_ptr<NVDB::DatabaseBase> database_;
    ProprietaTessiro proprieta_;
    bool chiuso_ = false; // in single-user shutdown by this hold
};
