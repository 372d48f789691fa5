// The 36 sections of the interchange file as data: for each, its name, the
// writer routine's name, the archive query it reads and its values in file
// order with their kinds. One generic routine (Exporter::ExportSection)
// writes any of them; the few special rules are named below and live beside
// it in the exporter.
#pragma once

#include "exporter/JetTypes.h"

#include <cstddef>
#include <string>

namespace travaso {

// What the importer expects at a value's position. The line itself follows
// the archive value's type (ValueWriter.h); Memo also makes the writer pass
// the memo flag and write the terminator line after the value.
enum class Kind { Integer, Real, Date, Text, Flag, Memo, Any };

// Whether an archive value of that Jet type gives the line the importer
// expects for the kind (a whole number for Integer, any number for Real, a
// date for Date, a text for Text, Flag and Memo).
bool KindAccepts(Kind kind, jet::JetType type);

// How a value is taken from its field.
enum class Rule {
    AsIs,
    ExportedIdsOnly, // a payment condition id: written only when CondPag wrote it
};

struct ValueSpec {
    const char *column;
    Kind kind;
    Rule rule = Rule::AsIs;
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
