// Sizes, shape rules and row counts of a generated archive.
#include "tools/velmo/VelmoPlan.h"

#include "tools/velmo/VelmoMasters.h"
#include "tools/velmo/VelmoSchema.h"

#include <algorithm>

namespace velmo {

namespace {
// One cycle of twenty documents: invoices are the most frequent kind.
const DocKind kCycle[20] = {DocKind::Fatture, DocKind::Bolle,      DocKind::Fatture, DocKind::OrdCli,
                            DocKind::Bolle,   DocKind::Fatture,    DocKind::FattAcc, DocKind::Preventivi,
                            DocKind::Fatture, DocKind::Bolle,      DocKind::OrdForn, DocKind::Fatture,
                            DocKind::DocGen1, DocKind::Bolle,      DocKind::Fatture, DocKind::FattAcc,
                            DocKind::OrdCli,  DocKind::Preventivi, DocKind::Bolle,   DocKind::OrdForn};

// Names that belong to one document kind: its header table, its rows table and the code stored as
// TipoDocumento in the print layouts.
struct KindNames {
    const char *header, *rows, *code;
};
// Looked up by the numeric value of DocKind, so the order here must follow that enum.
const KindNames kKinds[kDocKinds] = {
    {"TestataFattAcc", "RigheFattAcc", "FA"},       {"TestataFatture", "RigheFatture", "F_"},
    {"TestataBolle", "RigheBolle", "B_"},           {"TestataOrdCli", "RigheOrdCli", "OC"},
    {"TestataPreventivi", "RighePreventivi", "P_"}, {"TestataDocGen1", "RigheDocGen1", "D1"},
    {"TestataOrdForn", "RigheOrdForn", "OF"}};
} // namespace

const char *HeaderTable(DocKind kind) { return kKinds[static_cast<int>(kind)].header; }
const char *RowsTable(DocKind kind) { return kKinds[static_cast<int>(kind)].rows; }
const char *TypeCode(DocKind kind) { return kKinds[static_cast<int>(kind)].code; }

bool IsSupplier(long idCliFor) { return idCliFor % 6 == 0; }
// Agents are the ids 3, 28, 53 and so on. AgentCount counts the same ids, so the two must change
// together.
bool IsAgent(long idCliFor) { return idCliFor % 25 == 3; }
// Indexes start from 1: document 21 is again the first of the cycle, while 0 would read before the
// array.
DocKind KindOfDocument(long index) { return kCycle[(index - 1) % 20]; }
// Gives 1 to 6 rows. The index / 7 term keeps the counts from simply repeating every six
// documents; document 7 gets 1 + 92 % 6 = 3.
int RowsOfDocument(long index) { return 1 + static_cast<int>((index * 13 + index / 7) % 6); }
int MovementsOfEntry(long index) { return 1 + static_cast<int>(index % 3); }
int LinksOfArticle(long index) { return index % 4 == 0 ? 2 : 1; }
// For 60 customers, 57 / 25 + 1 gives 3 agents. Below 3 customers there is none.
long AgentCount(long customers) { return customers >= 3 ? (customers - 3) / 25 + 1 : 0; }

// Raises small sizes to a minimum, so an archive can hold more than was asked for.
Sizes Normalised(const Sizes &sizes) {
    Sizes s = sizes;
    s.customers = std::max(s.customers, 30L);
    s.articles = std::max(s.articles, 20L);
    s.documents = std::max(s.documents, 40L);
    s.entries = std::max(s.entries, 12L);
    return s;
}

Sizes SizesForScale(long scale) {
    scale = std::max(scale, 1L);
    Sizes s;
    s.customers = 60 * scale;
    s.articles = 120 * scale;
    s.documents = 250 * scale;
    s.entries = 120 * scale;
    return s;
}

// Finds the smallest scale whose total reaches `records`. The growth from scale 1 to 2 gives a
// first estimate; the loops then step down or up to the exact scale, so few full plans have to be
// computed.
Sizes SizesForAtLeast(long records) {
    auto total = [](long scale) {
        Options o;
        o.sizes = SizesForScale(scale);
        return MakePlan(o).TotalRecords();
    };
    const long perScale = std::max(1L, total(2) - total(1));
    long scale = std::max(1L, records / perScale);
    while (scale > 1 && total(scale - 1) >= records) --scale;
    while (total(scale) < records) ++scale;
    return SizesForScale(scale);
}

long Plan::TotalRecords() const {
    long total = 0;
    for (const auto &table : VelmoTables())
        if (table.counted) total += rows.at(table.name);
    return total;
}

// Counts with the same shape rules that the writers must follow, because GenerateSqlite rejects
// any difference. Tables start from their MasterRows value, 0 for those filled elsewhere, and are
// then set or increased.
Plan MakePlan(const Options &options) {
    const Sizes s = Normalised(options.sizes);
    Plan plan;
    for (const auto &table : VelmoTables()) plan.rows[table.name] = MasterRows(table.name);
    plan.rows["CliFor"] = s.customers;
    plan.rows["Agenti"] = AgentCount(s.customers) + 1; // one agent row without its CliFor row
    plan.rows["Magazzino"] = s.articles;
    plan.rows["GiornaleMagazzino"] = 2 * s.articles + 1;           // one movement of an unknown article
    long links = 2 + (options.planting.duplicateSupplier ? 1 : 0); // unknown article, unknown supplier
    for (long a = 1; a <= s.articles; ++a) links += LinksOfArticle(a);
    plan.rows["LinkMagazzinoFornitori"] = links;
    plan.rows["DistinteMagazzino"] = std::max(1L, s.articles / 10);
    for (int k = 0; k < kDocKinds; ++k) plan.rows[RowsTable(static_cast<DocKind>(k))] = 1; // a row without header
    // Document 1 is an invoice with 2 rows, so it adds 1 to TestataFatture and brings RigheFatture
    // from 1 to 3.
    for (long d = 1; d <= s.documents; ++d) {
        ++plan.rows[HeaderTable(KindOfDocument(d))];
        plan.rows[RowsTable(KindOfDocument(d))] += RowsOfDocument(d);
    }
    plan.rows["PrimanotaDocumenti"] = s.entries;
    long movements = 1; // one movement of an unknown entry
    for (long e = 1; e <= s.entries; ++e) movements += MovementsOfEntry(e);
    plan.rows["PrimanotaMovimenti"] = movements;
    plan.rows["ProgrDocumenti"] = kYears * kDocKinds;
    return plan;
}

} // namespace velmo
