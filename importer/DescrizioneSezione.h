// The description of a section of the interchange file as data.
//
// Most sections are the same loop: for each record, one value line per entry
// of a table of (column, conversion), in file order. A section is described by
// its name, its Tessiro table and key column, the sequence restarted after it
// and that table; Importatore::ImportaSezione runs every such description.
// Special rules (a line that fills two columns, a value computed from another,
// an identifier made from the record's position) are named functions placed
// in the table as entries of kind Regola (they consume a line) or Calcolato
// (they do not); ZeroReale and Falso fill a column without a line as well.
#pragma once

#include <cstddef>
#include <string>

class Importatore;
namespace NVDB { class RecordsetBase; }

enum class Conversione {
    Id,          // base-10 integer, always assigned (0 without a number)
    IdMassimo,   // as Id, and raises the section's highest identifier
    Intero,      // SetIntegerIfPresent: an empty line leaves the column null
    InteroOZero, // SetIntegerOrZero: an empty line stores 0
    Reale,       // SetRealOrZero: an empty line stores 0.0
    Data,        // SetDateIfPresent: an empty or unreadable line leaves it null
    Testo,       // the line as read, untrimmed
    Flag,        // "T" when the line is exactly "S", otherwise "F"
    Memo,        // ReadMemoValue: the lines up to the memo terminator, joined by LF
    Saltato,     // the line is read and not used
    Regola,      // the line goes to the entry's rule
    Calcolato,   // no line: the entry's rule fills the column
    ZeroReale,   // no line: the column gets 0.0
    Falso,       // no line: the column gets "F"
};

// The record being built: its recordset row, its position in the section
// (1 for the first record), the section's highest identifier so far and a
// note one rule can leave for a later one of the same record.
struct RecordInCorso {
    NVDB::RecordsetBase& Recordset;
    int Posizione;
    int& Massimo;
    std::string Appunto;
};

struct ValoreSezione;

// A special rule: `riga` is the value line (empty for Calcolato entries),
// trimmed by nobody; it may be changed in place.
using RegolaValore = void (*)(Importatore& importatore, RecordInCorso& record,
                              const ValoreSezione& valore, std::string& riga);

struct ValoreSezione {
    const char* Colonna;            // Tessiro column; nullptr for a skipped value
    Conversione Tipo;
    RegolaValore Regola = nullptr;  // for Regola and Calcolato entries
};

struct DescrizioneSezione {
    const char* Nome;               // section name line, compared exactly
    const char* Tabella;            // Tessiro table
    const char* Chiave;             // key column given to the recordset
    const char* Sequenza;           // restarted with the highest identifier; nullptr for none
    const ValoreSezione* Valori;
    std::size_t NumeroValori;
    int Importatore::*MassimoCondiviso = nullptr;  // run-wide counter that IdMassimo also raises
    const char* SequenzaDaZero = nullptr;  // restarted with 0 after the name check, before any insert
};

template <std::size_t N>
constexpr std::size_t Quanti(const ValoreSezione (&)[N]) { return N; }
