// The description of a section of the interchange file as data.
//
// Most sections are the same loop: for each record, one value line per entry
// of a table of (column, conversion), in file order. A section is described by
// its name, its Tessiro table and key column, the sequence restarted after it
// and that table; Importatore::ImportaSezione runs every such description and
// the check pass before the import reads the same descriptions. Each entry
// that takes a line stands for the value at its position in the section's
// layout (comune/TracciatoInterscambio.h), which the registry checks entry
// for entry (CollegaAlTracciato). A record is read whole first, by its layout
// (LeggiRecord), then its values are assigned.
// Special rules (a line that fills two columns, a value computed from another
// line of the record, an identifier made from the record's position) are
// named functions placed in the table as entries of kind Regola (they take a
// line) or Calcolato (they do not); ZeroReale and Falso fill a column without
// a line as well. A section whose records are not rows of its table, or that
// adds rows of its own, says so with its section rules (RegoleDiSezione).
// Rules take the run's shared state (StatoImportazione), not the import.
#pragma once

#include "comune/TracciatoInterscambio.h"

#include <cstddef>
#include <string>
#include <vector>

class LettoreInterscambio;
class StatoImportazione;
namespace NVDB {
class RecordsetBase;
}

enum class Conversione {
    Id,          // base-10 integer, always assigned (0 without a number)
    IdMassimo,   // as Id, and raises the section's highest identifier
    Intero,      // SetIntegerIfPresent: an empty line leaves the column null
    InteroOZero, // SetIntegerOrZero: an empty line stores 0
    Reale,       // SetRealOrZero: an empty line stores 0.0
    Data,        // SetDateIfPresent: an empty or unreadable line leaves it null
    Testo,       // the line as read, untrimmed
    Flag,        // "T" when the line is exactly "S", otherwise "F"
    Memo,        // the lines up to the memo terminator, joined by LF
    Saltato,     // the line is read and not used by this entry
    Regola,      // the line goes to the entry's rule
    Calcolato,   // no line: the entry's rule fills the column
    ZeroReale,   // no line: the column gets 0.0
    Falso,       // no line: the column gets "F"
};

// What a value line holds, for the check pass: the kind it must have to be
// stored as the file says. Entries with a conversion of their own take it
// from the conversion; Regola and Saltato entries say it.
enum class ContenutoRiga {
    Libero,         // any text; nothing to check
    Testo,          // stored as text in the entry's column
    Identificativo, // an identifier: a whole number
    Intero,         // a whole number, or empty
    Reale,          // a decimal number with "." as point, or empty
    Data,           // yyyy-mm-dd, or empty
    TipoDocumento,  // one of Velmo's document type codes
};

struct ValoreSezione;
struct DescrizioneSezione;

// The record being built: its recordset row, its position in the section
// (1 for the first record), the section's highest identifier so far, and all
// its value lines as read (one per value of the section's layout).
struct RecordInCorso {
    NVDB::RecordsetBase &Recordset;
    int Posizione;
    int &Massimo;
    const DescrizioneSezione &Sezione;
    std::vector<std::string> &Righe;

    // The line of the entry whose column (or, without one, whose name) is
    // `nome`; std::logic_error when the section has no such entry.
    std::string &Riga(const char *nome);
};

// A special rule: `riga` is the entry's own value line (empty for Calcolato
// entries), trimmed by nobody; it may be changed in place. A rule that needs
// another line of the record asks the record for it by name.
using RegolaValore = void (*)(StatoImportazione &stato, RecordInCorso &record, const ValoreSezione &valore,
                              std::string &riga);

// The rules of a section as a whole, each nullptr where the section has none.
struct RegoleDiSezione {
    // The records update rows instead of adding them: each is written by the
    // rule from its lines (in the layout's order), with no recordset opened.
    void (*Scrittura)(StatoImportazione &stato, const std::vector<std::string> &righe) = nullptr;
    // False: the record is read and left out (no row, no progress step).
    bool (*Scelta)(const std::vector<std::string> &righe) = nullptr;
    // After the last record, before the sequence restart: the rows the
    // section adds of its own through its recordset.
    void (*Chiusura)(StatoImportazione &stato, NVDB::RecordsetBase &recordset) = nullptr;
};

struct ValoreSezione {
    const char *Colonna; // Tessiro column; nullptr for a value stored in no column of its own
    Conversione Tipo;
    RegolaValore Regola = nullptr;                   // for Regola and Calcolato entries
    ContenutoRiga Contenuto = ContenutoRiga::Libero; // for Regola and Saltato entries
    const char *Nome = nullptr;                      // the value's name in the file, where no column names it
};

struct DescrizioneSezione {
    const char *Nome;     // section name line, compared exactly
    const char *Tabella;  // Tessiro table
    const char *Chiave;   // its primary key column
    const char *Sequenza; // restarted with the highest identifier; nullptr for none
    const ValoreSezione *Valori;
    std::size_t NumeroValori;
    int StatoImportazione::*MassimoCondiviso = nullptr; // run-wide counter that IdMassimo also raises
    const char *SequenzaDaZero = nullptr;               // restarted with 0 after the name check, before any insert
    RegoleDiSezione Regole;
    // Set by CollegaAlTracciato: the section's layout, and for each entry the
    // position of its value there (NESSUNA_RIGA for an entry without a line).
    const SezioneTracciato *Tracciato = nullptr;
    std::vector<std::size_t> Posizioni;
};

constexpr std::size_t NESSUNA_RIGA = static_cast<std::size_t>(-1);

// Joins the description to the layout of its section: every entry that
// takes a line stands for the next value of the layout, of a kind its
// conversion can take (a memo for a memo and only there). Returns an empty
// text, or the first entry that does not match, for the registry to refuse.
std::string CollegaAlTracciato(DescrizioneSezione &sezione, const SezioneTracciato &tracciato);

// A table of values as the section files export it.
struct ElencoValori {
    const ValoreSezione *Valori;
    std::size_t Numero;
};

template <std::size_t N> constexpr std::size_t Quanti(const ValoreSezione (&)[N]) { return N; }

// True when the entry takes a value line (or, for a memo, lines) of the file.
bool LeggeRiga(Conversione tipo);

// What the entry's line holds, from its conversion or as the entry says.
ContenutoRiga Contenuto(const ValoreSezione &valore);

// The column of the entry, or its name in the file, for messages.
const char *NomeValore(const ValoreSezione &valore);

// Reads the lines of one record of `sezione` by its layout into `righe` (one
// element a value) and, when `numeri` is given, the line number in the file
// where each value starts. Returns an empty text, or where the record could not
// be read (as PosizioneNelFile tells it): the file ended, or the memo
// terminator stood where a value line belongs.
std::string LeggiRecord(LettoreInterscambio &file, const DescrizioneSezione &sezione, std::vector<std::string> &righe,
                        std::vector<long long> *numeri = nullptr);

// "Riga N del file: atteso ATTESO, trovato "TROVATA"", or ", ma il file è
// finito" when `trovata` is null.
std::string PosizioneNelFile(long long riga, const std::string &atteso, const std::string *trovata);

// The text cut to its first 60 characters ("..." when cut), line feeds shown
// as spaces, for messages.
std::string TestoAccorciato(const std::string &testo);
