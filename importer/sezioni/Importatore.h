// Importatore: the import of the interchange file into Tessiro, without a window.
//
// It is the run state the sections share (StatoImportazione: the database
// object, the run-wide highest document and row identifiers, the department
// flag, the progress counter) and holds the file header's reading, the
// clean-up of the target tables and the one import of any section from its
// description (ImportaSezione), which the run calls for every section of the
// registry in the order of the file. The run gives it its callbacks
// (InterfacciaEsecuzione), of which it uses the progress range and position.
// The section imports use the run's open transaction and neither begin nor
// commit one.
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
#include "importer/interfaccia/InterfacciaEsecuzione.h"
#include "importer/sezioni/DescrizioneSezione.h"
#include "importer/sezioni/StatoImportazione.h"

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
const std::vector<std::string> &TabellePulite();
// The same tables in name order: those whose rows the new Tessiro's build
// leaves out.
std::vector<std::string> TabelleMigrate();
extern const char *const SEQUENZA_PULITA;
// The tables the import reads back while it writes: the customers (an
// agent's link updates its customer by key), the accounting registrations
// (a movement's side by key, when it is not remembered), and the delivery
// notes' and invoices' headers (their counters, the highest number per year
// and series).
const std::vector<std::string> &TabelleLetteDallImportazione();

class Importatore : public StatoImportazione {
public:
    explicit Importatore(InterfacciaEsecuzione interfaccia = {});
    ~Importatore();

    // The indices the import's rows go into that are still to be built, in
    // order: built in their own phase after the rows, before the statistics
    // (a new Tessiro built beside the user's has its indices built after its
    // rows).
    std::vector<std::string> IndiciDaCostruire;
    // A further attachment to the same database, for building those indices
    // two at a time; empty: one at a time.
    std::function<boost::shared_ptr<NVDB::DatabaseBase>()> AltraConnessione;

    // Header of the file.
    void LeggiTotaleRecord(LettoreInterscambio &file);
    void LeggiFlagReparto(LettoreInterscambio &file);

    // The progress's total when it is larger than the header's: the records
    // the check pass counted in the file's sections.
    void ImpostaTotaleAvanzamento(long long record);

    // Tells the program around the run that a new phase begins.
    void IniziaFase(FaseEsecuzione fase) const;

    // Empties the target tables in the open transaction, asking between two
    // statements whether the user wants to stop.
    void PulisciTabelle();

    // --- Building blocks of the section imports ---

    // Imports any section from its description: name check, FO_AP
    // recordset (its rows go in through one looping store request) on "SELECT * FROM " + table, count line, per record
    // its lines read, AddNew / values / Update / progress, sequence restart with the highest identifier, Close; the
    // section's own rules (Regole) where it has them. An engine error while a record is written as a row becomes
    // std::runtime_error "Errore nella scrittura in Tessiro: sezione S, record N (dalla riga R del file), tabella T[,
    // colonna C]:" and the engine's text on the next line (the column where the engine's text names one).
    void ImportaSezione(LettoreInterscambio &file, const DescrizioneSezione &sezione);

    // ImportaSezione with the description of the registry's section `nome`.
    void ImportaSezione(LettoreInterscambio &file, const std::string &nome);

    // Reads the section name line; anything but exactly `nome` is the
    // structure error of that section. From here on, a file that ends is a
    // structure error of this section.
    void ControllaNomeSezione(LettoreInterscambio &file, const std::string &nome);

    // The count line as a base-10 integer (leading blanks skipped, the rest ignored).
    int LeggiConteggio(LettoreInterscambio &file);

    // The next line; at the end of the file, the structure error of the
    // current section. The reference stays valid until the next call.
    std::string &LeggiRiga(LettoreInterscambio &file);

    // Lines up to the memo terminator (consumed), joined by LF; a separator
    // only once the text gathered is not empty.
    std::string ReadMemoValue(LettoreInterscambio &file);

    // "ALTER SEQUENCE " + sequence + " RESTART WITH " + value.
    void RiavviaSequenza(const std::string &sequenza, int valore);

    // "Errore nella struttura del file da importare: " + section, then ArrestoFatale.
    [[noreturn]] void ErroreStruttura(const std::string &sezione);

    const std::string &SezioneCorrente() const { return sezioneCorrente_; }

private:
    // The lines of the next record of `sezione`, one a value of its layout;
    // a record the file does not hold whole is the structure error of the
    // section. The lines stay valid until the next call.
    std::vector<std::string> &LeggiRecordDi(LettoreInterscambio &file, const DescrizioneSezione &sezione);

    // Assigns one value of a record by its conversion from its line (the
    // line of the entry's position in the layout; an empty one for an entry
    // without a line).
    void AssegnaValore(RecordInCorso &record, std::size_t indice);

    std::string sezioneCorrente_;
    std::string riga_;
    std::string senzaRiga_; // the line given to the rules of entries without one
    std::vector<std::string> righeRecord_;
};
