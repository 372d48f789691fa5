// Comparing a Tessiro table with what the Velmo archive holds, written as
// data: per table an SQL query on the archive (run by the exporter's archive
// reader over the archive's tables, SQLite dialect) that yields the rows that
// must arrive and the value each column must hold, the matching query on
// Tessiro, and per column the rule by which the archive's value becomes
// Tessiro's (a text loses its control characters and every character that
// Windows-1252 lacks, a memo has its line breaks as LF, a date its day, ...).
// One routine runs them all.
#pragma once

#include "exporter/Archive.h"
#include "nvdb/fb/Attachment.h"

#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// How an archive value must arrive in Tessiro.
enum class Regola {
    Intero,          // the integer; null stays null
    InteroOZero,     // the integer; null gives 0
    Reale,           // the number (single precision is kept to 7 digits); null gives 0
    RealeSePresente, // the number; null stays null
    Data,            // the day at midnight; null stays null
    Testo,           // control characters but the tab removed, non-Windows-1252 characters as "?"; null gives ""
    Memo,            // Windows-1252 as for texts, line breaks as LF, leading empty lines dropped; null gives ""
    Flag,            // "S" gives "T", anything else (null included) "F"
};

struct Colonna {
    std::string tessiro; // a Tessiro column or expression
    std::string archivio; // an archive column or expression
    Regola regola;
};

// The first column of each query is the row's key; the others follow
// `colonne` in order.
struct Confronto {
    std::string nome;
    std::string sqlArchivio;
    std::string sqlTessiro;
    std::vector<Colonna> colonne;
};

// A comparison shows as its name in test output.
inline void PrintTo(const Confronto &confronto, std::ostream *os) { *os << confronto.nome; }

// A table compared column by column: the key and the columns of `colonne`
// from `fromArchivio` ("Tabella WHERE ...") and from the Tessiro table.
Confronto Tabella(const std::string &tabellaTessiro, const std::string &chiaveTessiro,
                  const std::string &fromArchivio, const std::string &chiaveArchivio, std::vector<Colonna> colonne);

// Runs a comparison; returns the differences found (row counts, keys on
// one side only, values that differ), at most a few per column, each
// naming the table, the key and both values. Empty when the table matches.
std::vector<std::string> Confronta(archive::Database &archivio, NVDB::fb::Attachment &tessiro,
                                   const Confronto &confronto);

// The rows a Tessiro query returns, each row's columns as text (null as
// "<null>"), for the tests' own checks.
std::vector<std::vector<std::string>> RigheTessiro(NVDB::fb::Attachment &tessiro, const std::string &sql);

// The expected forms, also used directly by the tests.
std::string TestoAtteso(const std::string &utf8);
std::string MemoAtteso(const std::string &utf8);

} // namespace e2e
