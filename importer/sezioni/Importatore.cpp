// The run state, the file header, progress, the fatal stop and the generic
// section import.
#include "importer/sezioni/Importatore.h"

#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/interscambio/LettoreRecord.h"
#include "importer/interscambio/ValoriInterscambio.h"
#include "importer/sezioni/RegistroSezioni.h"
#include "importer/sistema/TestoEccezione.h"
#include "nvdb/Database.h"
#include "nvdb/Exceptions.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

#include <cassert>
#include <limits>
#include <stdexcept>

namespace {

// Stands in for a section name while the header lines are read, so a file that ends there still
// gets a structure error saying where.
const char *const INTESTAZIONE = "intestazione";
const char *const MESSAGGIO_STRUTTURA = "Errore nella struttura del file da importare: ";

// The column an engine's text names ('validation error for column "T"."C",
// value ...': the last name of the chain), or "" when it names none (a
// string truncation does not).
std::string ColonnaNelTesto(const std::string &testo) {
    const std::string segno = "column \"";
    std::size_t i = testo.find(segno);
    if (i == std::string::npos) return {};
    i += segno.size() - 1; // at the opening quote
    std::string nome;
    // Each turn reads one quoted name and goes on only if a dot follows. For column "T"."C",
    // value, the first turn keeps T, the dot leads to the second, which overwrites it with C, and
    // the comma ends the loop. A quote that is never closed gives "" rather than half a name.
    while (i < testo.size() && testo[i] == '"') {
        const std::size_t fine = testo.find('"', i + 1);
        if (fine == std::string::npos) return {};
        nome = testo.substr(i + 1, fine - i - 1);
        i = fine + 1;
        if (i >= testo.size() || testo[i] != '.') break;
        ++i;
    }
    return nome;
}

// Call inside the catch block of an engine error: the record that was being
// written, then the engine's text.
[[noreturn]] void ScritturaRifiutata(const DescrizioneSezione &sezione, int posizione, long long riga) {
    const std::string tecnico = TestoTecnicoCorrente();
    const std::string colonna = ColonnaNelTesto(tecnico);
    // Thrown from inside the catch block, this leaves ImportaSezione before its sequence restart
    // and Close. Unlike ErroreStruttura, it does not go through ArrestoFatale.
    throw std::runtime_error("Errore nella scrittura in Tessiro: sezione " + std::string(sezione.Nome) + ", record " +
                             std::to_string(posizione) + " (dalla riga " + std::to_string(riga) +
                             " del file), tabella " + sezione.Tabella +
                             (colonna.empty() ? std::string() : ", colonna " + colonna) + ":\n" + tecnico);
}

} // namespace

const std::vector<std::string> &TabelleLetteDallImportazione() {
    static const std::vector<std::string> tabelle = {"CLI_FOR", "PRIMANOTA_DOCUMENTI", "TESTATA_DDT",
                                                     "TESTATA_FATTURE"};
    return tabelle;
}

Importatore::Importatore(InterfacciaEsecuzione interfaccia)
    : StatoImportazione(std::move(interfaccia)), sezioneCorrente_(INTESTAZIONE) {}

Importatore::~Importatore() = default;

void Importatore::LeggiTotaleRecord(LettoreInterscambio &file) {
    sezioneCorrente_ = INTESTAZIONE;
    // This total sets the progress range; ImportaSezione loops on each section's own count line
    // instead.
    totaleRecord_ = ConvertiIntero(LeggiRiga(file));
    interfaccia_.ImpostaIntervallo(totaleRecord_);
    ContatoreAvanzamento = 0;
}

void Importatore::ImpostaTotaleAvanzamento(long long record) {
    // The total can only grow: with 500 in the header, 480 is ignored and 620 replaces it. The
    // upper bound keeps the cast to int from overflowing.
    if (record <= totaleRecord_ || record > std::numeric_limits<int>::max()) return;
    totaleRecord_ = static_cast<int>(record);
    interfaccia_.ImpostaIntervallo(totaleRecord_);
}

void Importatore::LeggiFlagReparto(LettoreInterscambio &file) {
    sezioneCorrente_ = INTESTAZIONE;
    // Only a line that is exactly "T" sets the flag; an empty line counts as false. The call
    // consumes one line, so it has to come before the first section's name is read.
    RepartoInCollocazione = LeggiRiga(file) == "T";
}

void Importatore::IniziaFase(FaseEsecuzione fase) const { interfaccia_.IniziaFase(fase); }

std::string &Importatore::LeggiRiga(LettoreInterscambio &file) {
    if (!file.LeggiRiga(riga_)) ErroreStruttura(sezioneCorrente_);
    return riga_;
}

void Importatore::ControllaNomeSezione(LettoreInterscambio &file, const std::string &nome) {
    // Set before the read, so that a file ending right here is reported under the section that was
    // expected, not the previous one.
    sezioneCorrente_ = nome;
    if (LeggiRiga(file) != nome) ErroreStruttura(nome);
}

int Importatore::LeggiConteggio(LettoreInterscambio &file) { return ConvertiIntero(LeggiRiga(file)); }

std::string Importatore::ReadMemoValue(LettoreInterscambio &file) {
    std::string memo;
    if (!LeggiMemo(file, memo)) ErroreStruttura(sezioneCorrente_);
    return memo;
}

std::vector<std::string> &Importatore::LeggiRecordDi(LettoreInterscambio &file, const DescrizioneSezione &sezione) {
    // An empty result from LeggiRecord means success. The vector is a member used again for each
    // record, and rules may change its strings in place, as RealeSePresente does when it trims.
    if (!LeggiRecord(file, sezione, righeRecord_).empty()) ErroreStruttura(sezione.Nome);
    return righeRecord_;
}

void Importatore::RiavviaSequenza(const std::string &sequenza, int valore) {
    BaseDati->Execute("ALTER SEQUENCE " + sequenza + " RESTART WITH " + std::to_string(valore));
}

void Importatore::ErroreStruttura(const std::string &sezione) { ArrestoFatale(MESSAGGIO_STRUTTURA + sezione); }

void Importatore::ImportaSezione(LettoreInterscambio &file, const DescrizioneSezione &sezione) {
    // A section writes in its group's transaction, committed with the group.
    assert(BaseDati && BaseDati->InTransaction());
    const RegoleDiSezione &regole = sezione.Regole;
    ControllaNomeSezione(file, sezione.Nome);
    // Done before any row is written, whereas sezione.Sequenza waits until after the loop because
    // its value, the highest identifier, is known only then.
    if (sezione.SequenzaDaZero) RiavviaSequenza(sezione.SequenzaDaZero, 0);
    // Append-only: the rows go in through one looping store request.
    boost::shared_ptr<NVDB::RecordsetBase> recordset;
    // A section with its own Scrittura writes its records itself, so recordset stays null.
    // Chiusura receives *recordset, so a section cannot have both rules.
    if (!regole.Scrittura) {
        recordset = BaseDati->CreateRecordset(NVDB::FO_AP);
        recordset->Open(std::string("SELECT * FROM ") + sezione.Tabella, sezione.Tabella, sezione.Chiave);
    }
    // With a count of zero or less no record is read, but the closing rule and the sequence
    // restart below still run, with massimo at 0.
    const int quanti = LeggiConteggio(file);
    int massimo = 0;
    for (int posizione = 1; posizione <= quanti; ++posizione) {
        const long long riga = file.RigheLette() + 1;
        std::vector<std::string> &righe = LeggiRecordDi(file, sezione);
        // The record's lines are already consumed, so skipping it keeps the file aligned. It does
        // not advance the progress, yet posizione still counts it.
        if (regole.Scelta && !regole.Scelta(righe)) continue;
        if (regole.Scrittura) {
            regole.Scrittura(*this, righe);
        } else {
            try {
                recordset->AddNew();
                RecordInCorso record{*recordset, posizione, massimo, sezione, righe};
                // The order of the values matters: ImportoPerLato reads ID_PRIMANOTA back from the
                // recordset, so that entry must come earlier in its table.
                for (std::size_t i = 0; i < sezione.NumeroValori; ++i) AssegnaValore(record, i);
                recordset->Update();
            } catch (const CDataErrorException &) {
                // Only CDataErrorException is reworded here; other exceptions, such as the stop
                // for an unknown document type, pass through unchanged.
                ScritturaRifiutata(sezione, posizione, riga);
            }
        }
        AvanzaProgresso();
    }
    // Runs while the recordset is still open, since a closing rule may append rows of its own, as
    // ContatoriRicalcolati does.
    if (regole.Chiusura) regole.Chiusura(*this, *recordset);
    if (sezione.Sequenza) RiavviaSequenza(sezione.Sequenza, massimo);
    if (recordset) recordset->Close();
}

void Importatore::ImportaSezione(LettoreInterscambio &file, const std::string &nome) {
    ImportaSezione(file, SezioneDelRegistro(nome).Descrizione);
}

void Importatore::AssegnaValore(RecordInCorso &record, std::size_t indice) {
    const DescrizioneSezione &sezione = record.Sezione;
    const ValoreSezione &valore = sezione.Valori[indice];
    const std::size_t posizione = sezione.Posizioni[indice];
    // Rules receive the line by mutable reference, so the shared empty line is cleared for every
    // value; otherwise text left by one rule could reach the next.
    senzaRiga_.clear();
    std::string &riga = posizione == NESSUNA_RIGA ? senzaRiga_ : record.Righe[posizione];
    switch (valore.Tipo) {
    case Conversione::Id:
        record.Recordset.Field(valore.Colonna).SetLong(ConvertiIntero(riga));
        break;
    case Conversione::IdMassimo: {
        const int id = ConvertiIntero(riga);
        record.Recordset.Field(valore.Colonna).SetLong(id);
        // Identifiers 7, 12 and 9 leave the section's maximum at 12. The shared maximum, reached
        // through a pointer to member, spans several sections: if it already stands at 40, it
        // stays 40.
        if (id > record.Massimo) record.Massimo = id;
        if (sezione.MassimoCondiviso && id > this->*sezione.MassimoCondiviso) this->*sezione.MassimoCondiviso = id;
        break;
    }
    case Conversione::Intero:
        SetIntegerIfPresent(record.Recordset.Field(valore.Colonna), riga);
        break;
    case Conversione::InteroOZero:
        SetIntegerOrZero(record.Recordset.Field(valore.Colonna), riga);
        break;
    case Conversione::Reale:
        SetRealOrZero(record.Recordset.Field(valore.Colonna), riga);
        break;
    case Conversione::Data:
        SetDateIfPresent(record.Recordset.Field(valore.Colonna), riga);
        break;
    case Conversione::Testo:
    case Conversione::Memo:
        record.Recordset.Field(valore.Colonna).SetString(riga);
        break;
    case Conversione::Flag:
        // Exactly "S" is true; any other text, including an empty line, is stored as false.
        record.Recordset.Field(valore.Colonna).SetBool(riga == "S");
        break;
    case Conversione::Regola:
    case Conversione::Calcolato:
        // Both kinds need a non-null Regola. The rule may choose its own column, as
        // OrigineRegistrazione does, so valore.Colonna can be null here.
        valore.Regola(*this, record, valore, riga);
        break;
    case Conversione::ZeroReale:
        record.Recordset.Field(valore.Colonna).SetDouble(0.0);
        break;
    case Conversione::Falso:
        record.Recordset.Field(valore.Colonna).SetBool(false);
        break;
    // Nothing is written, but the line stays in the record, where another entry's rule can fetch
    // it by name: Sconti reads "Sconto" this way.
    case Conversione::Saltato:
        break;
    }
}
