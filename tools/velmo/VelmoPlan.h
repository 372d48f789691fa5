// What a generated Velmo archive holds, decided before any row is written:
// the sizes asked for, the faults to plant, and from them the exact number
// of rows of every table. The generator follows the plan row for row, so a
// caller knows the archive's record total (the sum over the 34 tables the
// exporter counts) before generating, and can ask for "at least N records".
//
// The shape rules below (which customers are suppliers or agents, the kind
// and row count of each document, the movements of each entry) are shared by
// the plan and the generator.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace velmo {

struct Sizes {
    long customers = 60;  // CliFor rows: customers, suppliers and agents
    long articles = 120;  // Magazzino rows
    long documents = 250; // headers of the seven document kinds together
    long entries = 120;   // PrimanotaDocumenti rows
};

// Faults the exporter's checks look for; all off gives an archive that
// passes every check.
struct Planting {
    bool outdatedArchive = false;           // CliFor without NoteInBolla
    bool duplicateSupplier = false;         // one article lists the same supplier twice
    bool fattAccWithoutDestination = false; // accompanying invoices with a null or unknown idDestinazione
    bool repartoInCollocazione = false;     // locations hold department numbers (1 or 2 digits)
};

struct Options {
    uint64_t seed = 1;
    Sizes sizes;
    Planting planting;
};

// Sizes grow in proportion: scale 1 gives about 2,000 records.
Sizes SizesForScale(long scale);
// The smallest scale whose archive holds at least `records` records.
Sizes SizesForAtLeast(long records);
// Sizes raised to the smallest the generator supports (every document kind
// present twice, two suppliers, one agent).
Sizes Normalised(const Sizes &sizes);

struct Plan {
    std::map<std::string, long> rows; // every table of the archive
    // Records the exporter counts: the sum over its 34 counted tables.
    long TotalRecords() const;
};

Plan MakePlan(const Options &options);

// Kinds of document, in the exporter's order.
enum class DocKind { FattAcc, Fatture, Bolle, OrdCli, Preventivi, DocGen1, OrdForn };
constexpr int kDocKinds = 7;
const char *HeaderTable(DocKind kind);
const char *RowsTable(DocKind kind);
const char *TypeCode(DocKind kind); // "FA", "F_", "B_", "OC", "P_", "D1", "OF"

// Shape rules (ids and indexes from 1).
bool IsSupplier(long idCliFor);
bool IsAgent(long idCliFor);
DocKind KindOfDocument(long index);
int RowsOfDocument(long index);
int MovementsOfEntry(long index);
int LinksOfArticle(long index);
long AgentCount(long customers);

// The years the documents span.
constexpr int kFirstYear = 2022;
constexpr int kYears = 3;

} // namespace velmo
