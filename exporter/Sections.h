// The 36 sections of the interchange file as data: for each, its layout
// (name and values in file order with their kinds, from the interchange
// file's table in comune/), the writer routine's name and the archive query
// it reads. One generic routine (Exporter::ExportSection) writes any of them;
// the few special rules are named below and live beside it in the exporter.
#pragma once

#include "comune/TracciatoInterscambio.h"
#include "exporter/JetTypes.h"

#include <cstddef>
#include <string>

namespace travaso {

// What the importer expects at a value's position is its kind in the
// layout. The line itself follows the archive value's type (ValueWriter.h);
// Memo also makes the writer pass the memo flag and write the terminator
// line after the value.
using Kind = GenereValore;
using ValueSpec = ValoreTracciato; // Nome: the archive field

// Whether an archive value of that Jet type gives the line the importer
// expects for the kind (a whole number for Intero, any number for Reale, a
// date for Data, a text for Testo, Flag and Memo).
bool KindAccepts(Kind kind, jet::JetType type);

// How a value is taken from its field.
enum class Rule {
    AsIs,
    ExportedIdsOnly, // a payment condition id: written only when CondPag wrote it
};

enum class Special {
    None,
    RecordCondPagIds, // CondPag: remembers every id it writes
    SkipLayoutRows,   // StampaPersonalizzata: four layout rows left out
    OriginAdjustment, // PrimanotaDocumenti: origin of a missing invoice becomes "P_"
    Rows,             // a document rows section: query built by RigheQuery
};

struct SectionSpec {
    const char *name;
    const char *writer;
    const char *source; // the query; for Rows sections, the header table's name
    const ValueSpec *values;
    size_t valueCount;
    Special special;
};

// How value `i` of the section is taken: a payment condition id is one of
// those CondPag wrote, in every section but CondPag itself.
Rule RuleOf(const SectionSpec &section, size_t i);

// The sections in file order.
extern const SectionSpec kSections[];
extern const size_t kSectionCount;

// The section of that name, or nullptr.
const SectionSpec *FindSection(const std::string &name);

// The query of a rows section: its rows joined to their header and the
// header to CliFor.
std::string RigheQuery(const std::string &rowsTable, const std::string &headerTable);

// The query a section reads: its own, or for a rows section RigheQuery.
std::string SectionQuery(const SectionSpec &section);

// The archive tables whose record counts make the total line, in order.
extern const char *const kCountedTables[];
extern const size_t kCountedTableCount;

} // namespace travaso
