// The exporter's side of each section: its writer, its query and its special
// rule, beside the section's layout.
#include "exporter/Sections.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace travaso {

namespace {

// The Jet types each kind accepts.
struct Accepted {
    Kind kind;
    // The list only refers to its array. The arrays last as long as kAccepted because the braces
    // below initialise this member in place; a list copied from a temporary one would dangle.
    std::initializer_list<jet::JetType> types;
};
using J = jet::JetType;
// Currency is left out of Intero because it can carry decimals. Boolean is in no row, so a Boolean
// field passes only for a kind that has no row here.
const Accepted kAccepted[] = {
    {Kind::Intero, {J::Byte, J::Integer, J::Long}},
    {Kind::Reale, {J::Byte, J::Integer, J::Long, J::Currency, J::Single, J::Double}},
    {Kind::Data, {J::DateTime}},
    {Kind::Testo, {J::Text, J::Memo}},
    {Kind::Flag, {J::Text, J::Memo}},
    {Kind::Memo, {J::Text, J::Memo}},
};

// The spec takes its name, values and count from the layout found under `name`, so a change to the
// layout reaches the section without a change here. It keeps a pointer to the values, not a copy,
// so the layout's table has to outlive it.
constexpr SectionSpec Section(const char *name, const char *writer, const char *source,
                              Special special = Special::None) {
    const SezioneTracciato &layout = SezioneDelTracciato(name);
    return {layout.Nome, writer, source, layout.Valori, layout.Numero, special};
}

// The rows sections share the writer name "ExportRighe", so only the section name tells them
// apart. Their source is a bare table name that cannot run as a query; SectionQuery turns it into
// one.
constexpr SectionSpec Rows(const char *name, const char *headerTable) {
    return Section(name, "ExportRighe", headerTable, Special::Rows);
}

} // namespace

// The first row with the kind decides. For Intero and Double the search stops at the first row,
// does not find Double and gives false; Reale and Long give true, since whole numbers are also
// good as reals.
bool KindAccepts(Kind kind, jet::JetType type) {
    for (const auto &a : kAccepted)
        if (a.kind == kind) return std::find(a.types.begin(), a.types.end(), type) != a.types.end();
    // A kind without a row accepts every type, so a new kind goes unchecked until it gets a row in
    // kAccepted.
    return true; // Qualsiasi
}

// `i` is not checked and must be below the section's valueCount.
Rule RuleOf(const SectionSpec &section, size_t i) {
    // The match is exact, case included: a payment condition field under another spelling would be
    // taken as it is, without the test on the ids.
    const bool condPag = std::string_view(section.values[i].Nome) == "idCondPag";
    // CondPag is where the ids are recorded, so holding its own ids to that record would refuse
    // them before they got in.
    return condPag && section.special != Special::RecordCondPagIds ? Rule::ExportedIdsOnly : Rule::AsIs;
}

// The order is that of the file, and CondPag must also stay ahead of every other section with an
// idCondPag value, since those are held to the ids it has written. The inner joins with CliFor
// leave out records whose idCliFor is null or has no match there, so a document without its
// customer or supplier is not read. PrimanotaMovimenti reaches CliFor through PrimanotaDocumenti,
// and so follows the same choice as its documents. LinkAgentiCliFor joins CliFor twice: once for
// the record that names an agent, once for the agent's own record.
const SectionSpec kSections[] = {
    Section("TabellaAspettoBeni", "ExportTabellaAspettoBeni", "SELECT * FROM TabellaAspettoBeni"),
    Section("BancheAppoggio", "ExportBancheAppoggio", "SELECT * FROM BancheAppoggio"),
    Section("TabellaCausaliTrasporto", "ExportTabellaCausaliTrasporto", "SELECT * FROM TabellaCausaliTrasporto"),
    Section("CondPag", "ExportCondPag", "SELECT * FROM CondPag", Special::RecordCondPagIds),
    Section("TabellaIVA", "ExportTabellaIVA", "SELECT * FROM TabellaIVA"),
    Section("TabellaProduttori", "ExportTabellaProduttori", "SELECT * FROM TabellaProduttori"),
    Section("TabellaVettori", "ExportTabellaVettori", "SELECT * FROM TabellaVettori"),
    Section("CausPrim", "ExportCausPrim", "SELECT * FROM CausPrim"),
    Section("TabellaContiCorrenti", "ExportTabellaContiCorrenti", "SELECT * FROM TabellaContiCorrenti"),
    Section("CliFor", "ExportCliFor", "SELECT * FROM CliFor"),
    Section("Agenti", "ExportAgenti",
            "SELECT Agenti.* FROM Agenti INNER JOIN CliFor ON Agenti.idCliFor = CliFor.idCliFor"),
    Section("LinkAgentiCliFor", "ExportLinkAgentiCliFor",
            "SELECT CliFor.idCliFor, CliFor.idAgente FROM (CliFor INNER JOIN Agenti ON CliFor.idAgente = "
            "Agenti.idCliFor) INNER JOIN CliFor AS CliFor_1 ON Agenti.idCliFor = CliFor_1.idCliFor"),
    Section("Magazzino", "ExportMagazzino", "SELECT * FROM Magazzino"),
    Section("BarcodeMagazzino", "ExportBarcodeMagazzino",
            "SELECT Codice, Barcode FROM Magazzino WHERE LEN(Barcode) > 0"),
    Section("GiornaleMagazzino", "ExportGiornaleMagazzino",
            "SELECT GiornaleMagazzino.* FROM GiornaleMagazzino INNER JOIN Magazzino ON GiornaleMagazzino.Codice = "
            "Magazzino.Codice"),
    Section("LinkMagazzinoFornitori", "ExportLinkMagazzinoFornitori",
            "SELECT LinkMagazzinoFornitori.* FROM (LinkMagazzinoFornitori INNER JOIN Magazzino ON "
            "LinkMagazzinoFornitori.CodiceArticolo = Magazzino.Codice) INNER JOIN CliFor ON "
            "LinkMagazzinoFornitori.idCliFor = CliFor.idCliFor"),
    Section("DistinteMagazzino", "ExportDistinteMagazzino", "SELECT * FROM DistinteMagazzino"),
    Section("StampaPersonalizzata", "ExportStampaPersonalizzata",
            "SELECT * FROM StampaPersonalizzata ORDER BY TipoDocumento, TestataRighe, NumeroOrdine",
            Special::SkipLayoutRows),
    Section("StampaPersonalizzata2", "ExportStampaPersonalizzata2",
            "SELECT * FROM StampaPersonalizzata2 ORDER BY TipoDocumento"),
    Section(
        "TestataFattAcc", "ExportTestataFattAcc",
        "SELECT TestataFattAcc.* FROM TestataFattAcc INNER JOIN CliFor ON TestataFattAcc.idCliFor = CliFor.idCliFor"),
    Rows("RigheFattAcc", "TestataFattAcc"),
    Section(
        "TestataFatture", "ExportTestataFatture",
        "SELECT TestataFatture.* FROM TestataFatture INNER JOIN CliFor ON TestataFatture.idCliFor = CliFor.idCliFor"),
    Rows("RigheFatture", "TestataFatture"),
    Section("TestataBolle", "ExportTestataBolle",
            "SELECT TestataBolle.* FROM TestataBolle INNER JOIN CliFor ON TestataBolle.idCliFor = CliFor.idCliFor"),
    Rows("RigheBolle", "TestataBolle"),
    Section("TestataOrdCli", "ExportTestataOrdCli",
            "SELECT TestataOrdCli.* FROM TestataOrdCli INNER JOIN CliFor ON TestataOrdCli.idCliFor = CliFor.idCliFor"),
    Rows("RigheOrdCli", "TestataOrdCli"),
    Section("TestataPreventivi", "ExportTestataPreventivi",
            "SELECT TestataPreventivi.* FROM TestataPreventivi INNER JOIN CliFor ON TestataPreventivi.idCliFor = "
            "CliFor.idCliFor"),
    Rows("RighePreventivi", "TestataPreventivi"),
    Section(
        "TestataDocGen1", "ExportTestataDocGen1",
        "SELECT TestataDocGen1.* FROM TestataDocGen1 INNER JOIN CliFor ON TestataDocGen1.idCliFor = CliFor.idCliFor"),
    Rows("RigheDocGen1", "TestataDocGen1"),
    Section(
        "TestataOrdForn", "ExportTestataOrdForn",
        "SELECT TestataOrdForn.* FROM TestataOrdForn INNER JOIN CliFor ON TestataOrdForn.idCliFor = CliFor.idCliFor"),
    Rows("RigheOrdForn", "TestataOrdForn"),
    Section("PrimanotaDocumenti", "ExportPrimanotaDocumenti",
            "SELECT PrimanotaDocumenti.* FROM PrimanotaDocumenti INNER JOIN CliFor ON PrimanotaDocumenti.idCliFor = "
            "CliFor.idCliFor",
            Special::OriginAdjustment),
    Section("PrimanotaMovimenti", "ExportPrimanotaMovimenti",
            "SELECT PrimanotaMovimenti.* FROM (PrimanotaMovimenti INNER JOIN PrimanotaDocumenti ON "
            "PrimanotaMovimenti.idPrimanota = PrimanotaDocumenti.idPrimanota) INNER JOIN CliFor ON "
            "PrimanotaDocumenti.idCliFor = CliFor.idCliFor"),
    Section("ProgrDocumenti", "ExportProgrDocumenti", "SELECT * FROM ProgrDocumenti"),
};

// Worked out here because the header declares the array without a size, and sizeof needs the full
// list.
const size_t kSectionCount = sizeof kSections / sizeof kSections[0];

// The name must match exactly, case included. The pointer leads into kSections, so it stays good
// for the whole run and is not the caller's to free.
const SectionSpec *FindSection(const std::string &name) {
    for (const auto &s : kSections)
        if (name == s.name) return &s;
    return nullptr;
}

// The header is joined to CliFor just as in the header's own section, so rows are read only for
// documents whose header is read too. RigheBolle with TestataBolle pairs the rows to the headers
// by idDocumento, then the headers to CliFor by idCliFor. The names go into the text unquoted, so
// they must be plain SQL identifiers.
std::string RigheQuery(const std::string &rows, const std::string &header) {
    return "SELECT " + rows + ".* FROM (" + rows + " INNER JOIN " + header + " ON " + rows +
           ".idDocumento = " + header + ".idDocumento) INNER JOIN CliFor ON " + header + ".idCliFor = CliFor.idCliFor";
}

// Code that needs a section's query should come through here, as `source` alone is a query only
// outside the rows sections.
std::string SectionQuery(const SectionSpec &section) {
    return section.special == Special::Rows ? RigheQuery(section.name, section.source) : std::string(section.source);
}

// Two sections have no entry, LinkAgentiCliFor and BarcodeMagazzino: their queries draw on CliFor,
// Agenti and Magazzino, which are already listed. That makes 34 tables for 36 sections. A new
// section with a table of its own needs a line here as well as in kSections.
const char *const kCountedTables[] = {
    "TabellaAspettoBeni",
    "BancheAppoggio",
    "TabellaCausaliTrasporto",
    "CondPag",
    "TabellaIVA",
    "TabellaProduttori",
    "TabellaVettori",
    "CausPrim",
    "TabellaContiCorrenti",
    "CliFor",
    "Agenti",
    "Magazzino",
    "GiornaleMagazzino",
    "LinkMagazzinoFornitori",
    "DistinteMagazzino",
    "StampaPersonalizzata",
    "StampaPersonalizzata2",
    "TestataFattAcc",
    "RigheFattAcc",
    "TestataFatture",
    "RigheFatture",
    "TestataBolle",
    "RigheBolle",
    "TestataOrdCli",
    "RigheOrdCli",
    "TestataPreventivi",
    "RighePreventivi",
    "TestataDocGen1",
    "RigheDocGen1",
    "TestataOrdForn",
    "RigheOrdForn",
    "PrimanotaDocumenti",
    "PrimanotaMovimenti",
    "ProgrDocumenti",
};

const size_t kCountedTableCount = sizeof kCountedTables / sizeof kCountedTables[0];

} // namespace travaso
