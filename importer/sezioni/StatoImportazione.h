// What the sections of one run share: the database, the run-wide highest
// document and row identifiers, the department flag of the file's header,
// the progress, the sides of the accounting entries imported so far, and
// the fatal stop. The section rules (RegolaValore and the section-wide rules
// of DescrizioneSezione) take it, not the whole import; Importatore is one.
#pragma once

#include "importer/interfaccia/InterfacciaEsecuzione.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

namespace NVDB {
class DatabaseBase;
}

class StatoImportazione {
public:
    explicit StatoImportazione(InterfacciaEsecuzione interfaccia = {});
    ~StatoImportazione();
    StatoImportazione(const StatoImportazione &) = delete;
    StatoImportazione &operator=(const StatoImportazione &) = delete;

    boost::shared_ptr<NVDB::DatabaseBase> BaseDati;
    int MaxIdDocumento = 0;
    int MaxIdRigaDocumento = 0;
    bool RepartoInCollocazione = false;
    int ContatoreAvanzamento = 0;

    // One record processed: every 100th within the range moves the gauge,
    // and every 100th asks whether the user wants to stop (RunInterrotta).
    void AvanzaProgresso();
    // Tells the position as it is, between steps that are not records (a
    // query over the imported rows).
    void RiportaProgresso();

    // The run's callbacks, for the steps that are not records (the clean-up,
    // the index statistics).
    const InterfacciaEsecuzione &Interfaccia() const { return interfaccia_; }

    // Velmo's document type code ("OC", "P_", "B_", "F_", "FA", "OF", "D1")
    // as Tessiro's document type 1 to 7; any other code stops the import.
    int ConvertiTipoDocumento(const std::string &codice);

    // Keeps the side given to the entry `idPrimanota` while it is imported.
    void RicordaAcqVend(int idPrimanota, const std::string &acqVend);

    // The side of the entry of a movement: the side the entry got when it
    // was imported in this run (the entries no longer change), else read
    // from the entry (LeggiAcqVend).
    std::string AcqVendDelMovimento(int idPrimanota);

    // ACQ_VEND of the accounting entry `idPrimanota`.
    std::string LeggiAcqVend(int idPrimanota);

    // Rollback of the open transaction, then ArrestoImportazione with exit code 3.
    [[noreturn]] void ArrestoFatale(const std::string &messaggio);

protected:
    InterfacciaEsecuzione interfaccia_;
    int totaleRecord_ = 0;

private:
    // The sides of the entries imported in this run, by entry id (sorted
    // when first looked up): a few bytes an entry, no query per entry.
    std::vector<std::pair<int, char>> latiRegistrazioni_;
    bool latiOrdinati_ = false;
};
