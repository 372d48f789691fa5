// The values of both sides brought to one form: the rules by which a value of
// the Velmo archive becomes Tessiro's (a text loses its control characters and
// every character that Windows-1252 lacks, a memo has its line breaks as LF, a
// date keeps its day, ...), a value read from Tessiro, a row's key and the
// order of keys in which both sides are read.
#pragma once

#include "exporter/Archive.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <string>

namespace verifica {

// How an archive value must arrive in Tessiro.
enum class Regola {
    Intero,          // the integer; null stays null
    InteroOZero,     // the integer; null gives 0
    Reale,           // the number (single precision is kept to 7 digits); null gives 0
    RealeSePresente, // the number; null stays null
    Data,            // the day at midnight; null stays null
    Testo,           // control characters but the tab removed, non-Windows-1252 characters as "?"; null gives ""
    TestoSePresente, // the text as for Testo; null stays null
    Memo,            // Windows-1252 as for texts, line breaks as LF, leading empty lines dropped; null gives ""
    Flag,            // "S" gives "T", anything else (null included) "F"
};

// A value ready for comparison: a number (compared with a tolerance) or a text.
struct Valore {
    bool nullo = true;
    bool numerico = false;
    double numero = 0;
    std::string testo;

    static Valore Nullo() { return {}; }
    static Valore Numero(double n) { return {false, true, n, {}}; }
    static Valore Testo(std::string t) { return {false, false, 0, std::move(t)}; }

    // The value as the report shows it: texts in quotes, cut after 60 bytes
    // with their length; null as "<null>".
    std::string Mostra() const;
    // The value as a key: whole numbers without decimals, texts bare.
    std::string ComeChiave() const;
};

bool Uguali(const Valore &a, const Valore &b);

// The value the archive's `v` must become in Tessiro under `regola`.
Valore DaArchivio(const archive::Value &v, Regola regola);
// Column `colonna` (from 1) of the statement's current row; blobs are read
// whole through `t`.
Valore DaTessiro(NVDB::fb::Statement &s, NVDB::fb::Transaction &t, int colonna);
// What Tessiro declares of a compared column: a CHAR's length in characters
// (0 for any other type) and the value its default gives, when it declares
// a constant one.
struct Dichiarazione {
    int caratteriFissi = 0;
    bool haPredefinito = false;
    Valore predefinito;
};

// `v` as a column declared so holds it: a text in a CHAR(n) is padded with
// blanks to n characters.
Valore ComeDichiarato(Valore v, const Dichiarazione &dichiarazione);

// A numeric Tessiro value where the rule expects a text (a key, a constant
// compared as text) is compared by its decimal form.
Valore ComeRegola(Valore v, Regola regola);

// A row's key on either side. Numbers order by value, texts byte by byte
// (code point order: SQLite's BINARY and Firebird's UTF8), null first.
struct Chiave {
    bool nulla = true;
    bool numerica = false;
    double numero = 0;
    std::string testo;

    std::string Mostra() const;
};

// The archive's key: numbers as they are, texts as Tessiro stores them.
Chiave ChiaveArchivio(const archive::Value &v);
Chiave ChiaveTessiro(const Valore &v);
// Negative, zero or positive as `a` comes before, with or after `b`; a number
// and a text compare by the number's decimal form.
int ConfrontaChiavi(const Chiave &a, const Chiave &b);

// The expected forms of a text and of a memo (UTF-8 in, UTF-8 out).
std::string TestoAtteso(const std::string &utf8);
std::string MemoAtteso(const std::string &utf8);

} // namespace verifica
