// Comparing a Tessiro table with what the Velmo archive holds, written as
// data: per table an SQL query on the archive (run by the exporter's archive
// reader over the archive's tables, SQLite dialect) that yields the rows that
// must arrive and the value each column must hold, the matching query on
// Tessiro, and per column the rule by which the archive's value becomes
// Tessiro's (verifier/Valori.h). One routine runs them all.
//
// Both sides are read in key order and merged, so no table is held in memory;
// only when a side does not come in the order the merge expects (texts that
// the engines order otherwise, keys that change under the text rule) is that
// table read whole and sorted here.
#pragma once

#include "exporter/Archive.h"
#include "importer/tessiro/CatalogoTessiro.h"
#include "nvdb/fb/Attachment.h"
#include "verifier/Valori.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace verifica {

struct Colonna {
    std::string tessiro;  // a Tessiro column or expression
    std::string archivio; // an archive column or expression
    Regola regola;
};

// The first column of each query is the row's key; the others follow
// `colonne` in order. The archive's query names its key "chiave_".
struct Confronto {
    std::string nome;
    std::string sqlArchivio;
    std::string sqlTessiro;
    std::vector<Colonna> colonne;
    // What this comparison cannot check value by value (values the import
    // generates itself), for the report; empty when it checks every value.
    std::string nota = {};
    // The Tessiro table whose columns `colonne` name, and its key column,
    // looked up in the catalogue (empty: expressions, compared as read).
    std::string tabella = {};
    std::string colonnaChiave = {};
    // When not empty, the row's key is made of these columns' values (their
    // indexes in `colonne`, joined with "|") instead of the queries' first
    // column; an empty archive value that Tessiro declares a default for
    // takes that default, as the import leaves it to Tessiro.
    std::vector<std::size_t> chiaveDaColonne = {};
};

// A comparison shows as its name in test output.
inline void PrintTo(const Confronto &confronto, std::ostream *os) { *os << confronto.nome; }

// A table compared column by column: the key and the columns of `colonne`
// from `fromArchivio` ("Tabella WHERE ...") and from the Tessiro table.
Confronto Tabella(const std::string &tabellaTessiro, const std::string &chiaveTessiro, const std::string &fromArchivio,
                  const std::string &chiaveArchivio, std::vector<Colonna> colonne);

// The outcome of one comparison.
struct EsitoConfronto {
    static constexpr std::size_t MASSIMO_RIGHE = 100;

    std::string nome;
    long confrontate = 0; // rows on both sides, compared value by value
    long mancanti = 0;    // rows the archive gives that Tessiro lacks
    long inPiu = 0;       // rows of Tessiro the archive does not give
    long valoriDiversi = 0;
    // Per column, the empty archive values Tessiro holds as its default.
    std::map<std::string, long> predefiniti;
    // The first MASSIMO_RIGHE differences, one line each: table, key, and
    // the column with the archive's and Tessiro's value, or the row that is
    // missing or extra.
    std::vector<std::string> righe;

    long Differenze() const { return mancanti + inPiu + valoriDiversi; }
    // "NAME: N righe confrontate, M mancanti in Tessiro, E in più, D valori diversi".
    std::string Riepilogo() const;
};

// Runs a comparison with the columns as `catalogo` declares them (read from
// `tessiro` when null). Throws archive::ArchiveError or an nvdb exception
// when a side cannot be read. The archive reader is for one thread at a
// time: when threads share it, `guardia` is their lock, held for every use
// of the archive (the archive's rows are then read a batch at a time).
EsitoConfronto Confronta(archive::Database &archivio, NVDB::fb::Attachment &tessiro, const Confronto &confronto,
                         const CatalogoTessiro *catalogo = nullptr, std::mutex *guardia = nullptr);

} // namespace verifica
