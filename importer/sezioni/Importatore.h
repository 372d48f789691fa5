// Importatore: the import of the interchange file into Tessiro, without a window.
//
// It holds the run state (the database object, the run-wide highest document
// and row identifiers, the department flag, the progress counter), the
// clean-up of the target tables and one member per section of the file,
// named Importa followed by the section name, which the run calls in the
// order of the file. The run gives it its callbacks (InterfacciaEsecuzione),
// of which it uses the progress range and position. The section imports use
// the run's open transaction and neither begin nor commit one.
//
// A malformed file (a section name line that is not the expected one, a file
// that ends inside a section) and an unknown document type stop the import
// through ArrestoFatale: Rollback, then ArrestoImportazione with the message
// and exit code 3, which the program around the run shows and ends with.
// A record the engine refuses in ImportaSezione stops it as an error of the
// database, told with the section, the record, its line in the file and the
// column or table before the engine's text.
#pragma once

#include "importer/interfaccia/Arresti.h"
#include "importer/sezioni/DescrizioneSezione.h"
#include "importer/interfaccia/InterfacciaEsecuzione.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class LettoreInterscambio;
namespace NVDB {
class DatabaseBase;
}

// The tables the clean-up empties: every table of the section registry, in
// the reverse of the file's order, and the sent e-mails, which are not
// imported; and the sequence it restarts (the sent e-mails').
const std::vector<std::string>& TabellePulite();
// The same tables in name order: those whose rows the new Tessiro's build
// leaves out.
std::vector<std::string> TabelleMigrate();
extern const char* const SEQUENZA_PULITA;
// The tables the import reads back while it writes: the customers (an
// agent's link updates its customer by key), the accounting registrations
// (a movement's side by key, when it is not remembered), and the delivery
// notes' and invoices' headers (their counters, the highest number per year
// and series).
const std::vector<std::string>& TabelleLetteDallImportazione();

class Importatore {
public:
    explicit Importatore(InterfacciaEsecuzione interfaccia = {});
    ~Importatore();
    Importatore(const Importatore&) = delete;
    Importatore& operator=(const Importatore&) = delete;

    // Run state, set and read by the run and the section imports.
    boost::shared_ptr<NVDB::DatabaseBase> BaseDati;
    int MaxIdDocumento = 0;
    int MaxIdRigaDocumento = 0;
    bool RepartoInCollocazione = false;
    int ContatoreAvanzamento = 0;
    // The indices the import's rows go into that are still to be built, in
    // order: built in their own phase after the rows, before the statistics
    // (a new Tessiro built beside the user's has its indices built after its
    // rows).
    std::vector<std::string> IndiciDaCostruire;
    // A further attachment to the same database, for building those indices
    // two at a time; empty: one at a time.
    std::function<boost::shared_ptr<NVDB::DatabaseBase>()> AltraConnessione;

    // Header of the file.
    void LeggiTotaleRecord(LettoreInterscambio& file);
    void LeggiFlagReparto(LettoreInterscambio& file);

    // One record processed: every 100th within the range moves the gauge,
    // and every 100th asks whether the user wants to stop (RunInterrotta).
    void AvanzaProgresso();
    // Tells the position as it is, between steps that are not records (a
    // query over the imported rows).
    void RiportaProgresso();
    int TotaleRecord() const { return totaleRecord_; }
    // The progress's total when it is larger than the header's: the records
    // the check pass counted in the file's sections.
    void ImpostaTotaleAvanzamento(long long record);

    // Tells the program around the run that a new phase begins.
    void IniziaFase(FaseEsecuzione fase) const;

    // The run's callbacks, for the steps that are not records (the clean-up,
    // the index statistics).
    const InterfacciaEsecuzione& Interfaccia() const { return interfaccia_; }

    // Empties the target tables in the open transaction, asking between two
    // statements whether the user wants to stop.
    void PulisciTabelle();

    // Master tables.
    void ImportaTabellaAspettoBeni(LettoreInterscambio& file);
    void ImportaBancheAppoggio(LettoreInterscambio& file);
    void ImportaTabellaCausaliTrasporto(LettoreInterscambio& file);
    void ImportaCondPag(LettoreInterscambio& file);
    void ImportaTabellaIVA(LettoreInterscambio& file);
    void ImportaTabellaProduttori(LettoreInterscambio& file);
    void ImportaTabellaVettori(LettoreInterscambio& file);
    void ImportaCausPrim(LettoreInterscambio& file);
    void ImportaTabellaContiCorrenti(LettoreInterscambio& file);

    // Customers, suppliers and agents.
    void ImportaCliFor(LettoreInterscambio& file);
    void ImportaAgenti(LettoreInterscambio& file);
    void ImportaLinkAgentiCliFor(LettoreInterscambio& file);

    // Warehouse.
    void ImportaMagazzino(LettoreInterscambio& file);
    void ImportaBarcodeMagazzino(LettoreInterscambio& file);
    void ImportaGiornaleMagazzino(LettoreInterscambio& file);
    void ImportaLinkMagazzinoFornitori(LettoreInterscambio& file);
    void ImportaDistinteMagazzino(LettoreInterscambio& file);

    // Print layouts (after the warehouse) and document counters (last).
    void ImportaStampaPersonalizzata(LettoreInterscambio& file);
    void ImportaStampaPersonalizzata2(LettoreInterscambio& file);
    void ImportaProgrDocumenti(LettoreInterscambio& file);

    // Document headers, each followed by its rows.
    void ImportaTestataFattAcc(LettoreInterscambio& file);
    void ImportaTestataFatture(LettoreInterscambio& file);
    void ImportaTestataBolle(LettoreInterscambio& file);
    void ImportaTestataOrdCli(LettoreInterscambio& file);
    void ImportaTestataPreventivi(LettoreInterscambio& file);
    void ImportaTestataDocGen1(LettoreInterscambio& file);
    void ImportaTestataOrdForn(LettoreInterscambio& file);
    void ImportaRighe(LettoreInterscambio& file, const std::string& sezione);

    // Accounting entries and their movements.
    void ImportaPrimanotaDocumenti(LettoreInterscambio& file);
    void ImportaPrimanotaMovimenti(LettoreInterscambio& file);

    // Velmo's document type code ("OC", "P_", "B_", "F_", "FA", "OF", "D1")
    // as Tessiro's document type 1 to 7; any other code stops the import.
    int ConvertiTipoDocumento(const std::string& codice);

    // ACQ_VEND of the accounting entry `idPrimanota`.
    std::string LeggiAcqVend(int idPrimanota);

    // The same while the movements are imported: the side each entry got
    // when it was imported in this run (the entries no longer change), else
    // read from the entry.
    std::string AcqVendDelMovimento(int idPrimanota);

    // Keeps the side given to the entry `idPrimanota` while it is imported.
    void RicordaAcqVend(int idPrimanota, const std::string& acqVend);

    // --- Building blocks of the section imports ---

    // The common shape: name check, FO_AP recordset on "SELECT * FROM " +
    // table, count line, per record its lines read, AddNew / values /
    // Update / progress, sequence restart with the highest identifier, Close.
    // An engine error while a record is written becomes std::runtime_error
    // "Errore nella scrittura in Tessiro: sezione S, record N (dalla riga R
    // del file), tabella T[, colonna C]:" and the engine's text on the next
    // line (the column where the engine's text names one).
    void ImportaSezione(LettoreInterscambio& file, const DescrizioneSezione& sezione);

    // ImportaSezione with the description of the registry's section `nome`.
    void ImportaSezioneDelRegistro(LettoreInterscambio& file, const std::string& nome);

    // The lines of the next record of `sezione`; a record the file does not
    // hold whole is the structure error of the section. The lines stay valid
    // until the next call.
    std::vector<std::string>& LeggiRecordDi(LettoreInterscambio& file, const DescrizioneSezione& sezione);

    // Assigns one value of a record by its conversion from its line
    // (record.Righe[indice]).
    void AssegnaValore(RecordInCorso& record, std::size_t indice);

    // Reads the section name line; anything but exactly `nome` is the
    // structure error of that section. From here on, a file that ends is a
    // structure error of this section.
    void ControllaNomeSezione(LettoreInterscambio& file, const std::string& nome);

    // The count line as a base-10 integer (leading blanks skipped, the rest ignored).
    int LeggiConteggio(LettoreInterscambio& file);

    // The next line; at the end of the file, the structure error of the
    // current section. The reference stays valid until the next call.
    std::string& LeggiRiga(LettoreInterscambio& file);

    // Lines up to the memo terminator (consumed), joined by LF; a separator
    // only once the text gathered is not empty.
    std::string ReadMemoValue(LettoreInterscambio& file);

    // "ALTER SEQUENCE " + sequence + " RESTART WITH " + value.
    void RiavviaSequenza(const std::string& sequenza, int valore);

    // "Errore nella struttura del file da importare: " + section, then ArrestoFatale.
    [[noreturn]] void ErroreStruttura(const std::string& sezione);

    // Rollback of the open transaction, then ArrestoImportazione with exit code 3.
    [[noreturn]] void ArrestoFatale(const std::string& messaggio);

    const std::string& SezioneCorrente() const { return sezioneCorrente_; }

private:
    InterfacciaEsecuzione interfaccia_;
    int totaleRecord_ = 0;
    std::string sezioneCorrente_;
    std::string riga_;
    std::vector<std::string> righeRecord_;
    // The sides of the entries imported in this run, by entry id (sorted
    // when first looked up): a few bytes an entry, no query per entry.
    std::vector<std::pair<int, char>> latiRegistrazioni_;
    bool latiOrdinati_ = false;
};
