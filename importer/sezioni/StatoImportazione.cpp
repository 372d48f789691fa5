// The run state the sections share: progress, the entries' sides, the fatal stop.
#include "importer/sezioni/StatoImportazione.h"

#include "comune/CodiciUscita.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/sezioni/RegoleSezioni.h"
#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

#include <algorithm>
#include <stdexcept>

// Counts progress, remembers the side of the imported accounting entries and ends the run on a
// fatal error. Sides are appended unsorted while entries are imported; the first lookup sorts
// them, later ones search by halves, and an entry not found there is read from the database.
// BaseDati must therefore be set before such a lookup, while the fatal stop also works without it.
StatoImportazione::StatoImportazione(InterfacciaEsecuzione interfaccia)
    : interfaccia_(InterfacciaCompleta(std::move(interfaccia))) {}

StatoImportazione::~StatoImportazione() = default;

void StatoImportazione::AvanzaProgresso() {
    if (++ContatoreAvanzamento % 100 == 0) RiportaProgresso();
}

void StatoImportazione::RiportaProgresso() {
    // Past an understated total the gauge stays full, still told the run goes on.
    interfaccia_.ImpostaPosizione(std::min(ContatoreAvanzamento, totaleRecord_));
    // Comes after the gauge is moved, because a stop leaves by exception.
    ControllaInterruzione(interfaccia_);
}

int StatoImportazione::ConvertiTipoDocumento(const std::string &codice) {
    int tipo = 0;
    // ArrestoFatale does not return, so the 0 set above never reaches the caller.
    if (!TipoDocumentoVelmo(codice, tipo)) ArrestoFatale("Errore interno ConvertiTipoDocumento");
    return tipo;
}

void StatoImportazione::RicordaAcqVend(int idPrimanota, const std::string &acqVend) {
    latiRegistrazioni_.emplace_back(idPrimanota, acqVend == "A" ? 'A' : 'V');
    // A new entry may break the order, so the next lookup sorts again; alternating the two calls
    // would cost a sort each time.
    latiOrdinati_ = false;
}

std::string StatoImportazione::AcqVendDelMovimento(int idPrimanota) {
    if (!latiOrdinati_) {
        std::sort(latiRegistrazioni_.begin(), latiRegistrazioni_.end());
        latiOrdinati_ = true;
    }
    // '\0' sorts before 'A' and 'V', so the search for (7, '\0') lands on the first pair of entry
    // 7, or on the next higher id when 7 is absent, which the test below tells apart.
    const auto lato =
        std::lower_bound(latiRegistrazioni_.begin(), latiRegistrazioni_.end(), std::make_pair(idPrimanota, '\0'));
    if (lato != latiRegistrazioni_.end() && lato->first == idPrimanota) return std::string(1, lato->second);
    return LeggiAcqVend(idPrimanota);
}

std::string StatoImportazione::LeggiAcqVend(int idPrimanota) {
    boost::shared_ptr<NVDB::RecordsetBase> registrazione = BaseDati->CreateRecordset(NVDB::FO_RO);
    registrazione->Open("SELECT ACQ_VEND FROM PRIMANOTA_DOCUMENTI WHERE ID_PRIMANOTA = " + std::to_string(idPrimanota),
                        "", "");
    // A missing entry raises a plain runtime_error, with no rollback here, unlike ArrestoFatale.
    if (registrazione->IsEOF()) {
        registrazione->Close();
        throw std::runtime_error("Movimento di prima nota senza registrazione: la registrazione " +
                                 std::to_string(idPrimanota) + " non esiste");
    }
    const std::string acqVend = registrazione->Field("ACQ_VEND").GetString();
    registrazione->Close();
    return acqVend;
}

void StatoImportazione::ArrestoFatale(const std::string &messaggio) {
    // The rollback comes before the throw, and is skipped when there is no open connection to roll
    // back.
    if (BaseDati && BaseDati->IsConnected()) BaseDati->Rollback();
    throw ArrestoImportazione(messaggio, USCITA_ARRESTO);
}
