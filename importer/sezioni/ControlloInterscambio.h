// The check pass: the whole interchange file read once, before anything in
// Tessiro is touched, through the same section descriptions the import uses.
//
// Structure: the header, every section's name and record count, every
// record's lines and memo terminators, and the end of the file (nothing may
// follow the last section, not even an empty line). The first structure
// fault ends the pass; it is told as the structure error of its section and
// a line saying where (the line number in the file and what was expected).
//
// Values, against Tessiro's catalogue when one is given:
//   - values Tessiro cannot take as the file says, a stop in any case: a text
//     longer than its column (in the unit of the column's character set, see
//     MisuraNellaColonna), a number out of its column's range, a key that
//     repeats within a section, an unknown document type;
//   - anomalies, which the user may accept (the import then stores them as
//     it always has): a line that is not a number where a number is expected
//     (stored as 0), a date that is not a calendar day (stored as absent),
//     an identifier that is not a number.
// Each finding names the section, the record, the column, the line and the
// text (shortened). Only the first findings of each kind are kept, with how
// many there were in all, so memory stays flat on the largest files.
#pragma once

#include "importer/interfaccia/InterfacciaEsecuzione.h"

#include <cstddef>
#include <string>
#include <vector>

class CatalogoTessiro;
class LettoreInterscambio;
struct ColonnaTessiro;

struct Rilievo {
    std::string Sezione;
    long long Record = 0; // 1 for a section's first record
    std::string Colonna;
    long long Riga = 0; // line number in the file, from 1
    std::string Testo;  // the value, shortened to about 60 characters
    std::string Motivo;

    // "Sezione CliFor, record 3, colonna CAP (riga 57): motivo: "testo"".
    std::string Descrizione() const;
};

struct RilieviControllo {
    static constexpr std::size_t kElencati = 50; // kept in the list; the rest only counted
    std::vector<Rilievo> Elenco;
    long long Totale = 0;

    void Aggiungi(Rilievo rilievo);
    // The list one finding a line, then "... e altri N" when some were left out.
    std::string Testo() const;
};

struct EsitoControllo {
    // Empty when the structure is sound; otherwise the structure error of the
    // section and, on a line of its own, where it was found.
    std::string ErroreStruttura;
    RilieviControllo NonMemorizzabili;
    RilieviControllo Anomalie;
    // The records of every section, as their count lines say: what the
    // import goes through (the header's total counts only some tables).
    long long Record = 0;
};

// A text against its column, as the engine takes it from the importer. The
// attachment names no character set, so the engine stores the UTF-8 bytes it
// is sent as they are: a column of a single-byte set (WIN1252, ISO8859_1,
// NONE, OCTETS) holds as many bytes as it is declared characters, a UTF8
// column its characters, a UNICODE_FSS column three bytes a character
// whatever the characters are. Trailing blanks count for nothing: the engine
// takes a text whose part beyond the column is blanks.
struct MisuraTesto {
    std::size_t Lunghezza = 0; // the text's, in the unit below
    std::size_t Massimo = 0;   // the most the column holds, in the same unit
    bool InByte = false;       // the unit: bytes, else characters
    bool Entra() const { return Lunghezza <= Massimo; }
    const char *Unita() const { return InByte ? "byte" : "caratteri"; }
};
MisuraTesto MisuraNellaColonna(const std::string &testo, const ColonnaTessiro &colonna);

// Reads the whole file from its first line. `catalogo` may be null: only the
// structure and the kinds of the values are checked then. At every block of
// the file read, the bytes read of the file's size go to the run's
// AvanzamentoFase, and a stop the user asked for leaves by RunInterrotta.
EsitoControllo ControllaInterscambio(LettoreInterscambio &file, const CatalogoTessiro *catalogo,
                                     const InterfacciaEsecuzione &interfaccia = {});
