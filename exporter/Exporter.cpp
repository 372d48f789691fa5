// The run: total line, Reparto flag line and the sections, each written by
// one generic routine from its table of values.
#include "exporter/Exporter.h"

#include "exporter/ExportError.h"
#include "exporter/InterchangeFile.h"
#include "exporter/ValueWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace travaso {

using archive::Recordset;
using archive::RecordsetKind;
using archive::Value;

namespace {

// The number a value holds, when it is a whole number.
std::optional<int64_t> WholeNumber(const Value &v) {
    if (v.isNull) return std::nullopt;
    switch (v.type) {
    case jet::JetType::Byte:
    case jet::JetType::Integer:
    case jet::JetType::Long:
        return v.integer;
    case jet::JetType::Currency:
        // A Currency value is held as an integer of ten-thousandths: 30000 is 3, while 25000 is
        // 2.5 and so not whole.
        if (v.integer % 10000 == 0) return v.integer / 10000;
        return std::nullopt;
    case jet::JetType::Single:
    case jet::JetType::Double: {
        const double d = v.type == jet::JetType::Single ? static_cast<double>(v.single) : v.real;
        // The limit lies below the largest int64_t, about 9.22e18, so the cast is defined. NaN and
        // infinity are refused first.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18) return static_cast<int64_t>(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

Value TextValue(const std::string &text) {
    Value v;
    v.isNull = false;
    v.type = jet::JetType::Text;
    v.text = text;
    return v;
}

// The match is exact, including case and blanks; a null or a value of another type does not match.
bool IsText(const Value &v, const char *text) {
    return !v.isNull && (v.type == jet::JetType::Text || v.type == jet::JetType::Memo) && v.text == text;
}

// The four print layout rows that Tessiro keeps its own way.
bool IsSkippedLayoutRow(const Recordset &rs) {
    struct Key {
        const char *tipo;
        const char *testataRighe;
        int64_t numeroOrdine;
    };
    // All three columns must match one entry: "B_", "R", 300 is left out, while "B_", "R", 301 is
    // written.
    static const Key kSkipped[] = {{"B_", "R", 300}, {"B_", "T", 2100}, {"FA", "R", 150}, {"FA", "T", 5400}};
    const Value tipo = rs.Field("TipoDocumento");
    const Value testataRighe = rs.Field("TestataRighe");
    const auto numero = WholeNumber(rs.Field("NumeroOrdine"));
    if (!numero) return false;
    for (const auto &k : kSkipped)
        if (IsText(tipo, k.tipo) && IsText(testataRighe, k.testataRighe) && *numero == k.numeroOrdine) return true;
    return false;
}

// Tells whether an invoice exists, by its primary key idDocumento, in one
// header table (the whole table, not only the headers written). The table's
// ids are read once, on the first lookup of the section.
class HeaderLookup {
public:
    // Nothing is read yet, so a section that never asks costs no table read. The table name is
    // kept as a pointer and must outlive the lookup.
    HeaderLookup(archive::Database &db, const char *table) : db_(db), table_(table) {}

    bool Exists(const Value &id) {
        const auto key = WholeNumber(id);
        // A null id or one that is not whole cannot name an invoice, and is answered without
        // loading the table.
        if (!key) return false;
        if (!loaded_) Load();
        return std::binary_search(ids_.begin(), ids_.end(), *key);
    }

private:
    void Load() {
        auto rs = db_.OpenRecordset(table_, RecordsetKind::Table);
        for (; !rs->IsEOF(); rs->MoveNext())
            if (const auto id = WholeNumber(rs->Field("idDocumento"))) ids_.push_back(*id);
        rs->Close();
        // The binary search in Exists needs this order.
        std::sort(ids_.begin(), ids_.end());
        // Set even when the table is empty, so that it is not read again for the next entry.
        loaded_ = true;
    }

    archive::Database &db_;
    const char *table_;
    bool loaded_ = false;
    std::vector<int64_t> ids_; // sorted; a fifth of the memory of a tree
};

// The origin of an accounting entry and the document that created it, with
// "F_" and "FA" turned into "P_" (and the document dropped) when the
// invoice is missing.
struct Origin {
    Value creatoDa;
    Value idDocumento;
};

// Each origin has its own header table: "F_" is sought in the first, "FA" in the second. An "F_"
// entry with document 12 stays as it is if 12 exists there, and otherwise becomes "P_" with a null
// document. Other origins pass unchanged and cause no lookup.
Origin AdjustedOrigin(const Recordset &rs, HeaderLookup &fatture, HeaderLookup &fattAcc) {
    std::string origin = ValueAsText(rs.Field("CreatoDa"), "PrimanotaDocumenti.CreatoDa");
    Value id = rs.Field("idDocumento");
    if (origin == "F_" && !fatture.Exists(id)) {
        origin = "P_";
        id = Value{};
    }
    if (origin == "FA" && !fattAcc.Exists(id)) {
        origin = "P_";
        id = Value{};
    }
    return {TextValue(origin), id};
}

} // namespace

Exporter::Exporter(archive::Database &archiveDb, ExportCallbacks callbacks)
    : db_(archiveDb), callbacks_(std::move(callbacks)) {}

// The callback set by BeginReading captures this object, so it must be removed before the object
// goes. The database therefore has to outlive the exporter.
Exporter::~Exporter() { db_.OnRowsRead(nullptr); }

// Names what the run reads, for the estimate in BeginReading. A source missing here would make the
// announced total too small.
std::vector<std::string> Exporter::SourcesRead() {
    std::vector<std::string> sources = QueriesOfChecks();
    sources.insert(sources.end(), kCountedTables, kCountedTables + kCountedTableCount);
    for (size_t i = 0; i < kSectionCount; ++i) sources.push_back(SectionQuery(kSections[i]));
    return sources;
}

void Exporter::BeginReading() {
    rowsToRead_ = db_.RowsToRead(SourcesRead());
    db_.OnRowsRead([this](long rows) {
        // The total is an estimate and is raised when passed: with 1000 expected and 1200 read,
        // the callback gets 1200 of 1200.
        if (callbacks_.reading) callbacks_.reading(rows, std::max(rows, rowsToRead_));
    });
}

void Exporter::ShowError(const std::string &text) {
    if (callbacks_.showError) callbacks_.showError(text);
}

void Exporter::PopulateRecordset(Recordset &rs) {
    // BOF and EOF together mean an empty recordset, which has no row to move to.
    if (!(rs.IsBOF() && rs.IsEOF())) {
        rs.MoveLast();
        rs.MoveFirst();
    }
}

long Exporter::TableRecordCount(const std::string &table) {
    auto rs = db_.OpenRecordset(table, RecordsetKind::Table);
    // The recordset is run to its last row before its count is asked.
    PopulateRecordset(*rs);
    const long count = rs->RecordCount();
    rs->Close();
    return count;
}

void Exporter::CountTotalRecords() {
    long total = 0;
    for (size_t i = 0; i < kCountedTableCount; ++i) total += TableRecordCount(kCountedTables[i]);
    totalRecords_ = total;
}

void Exporter::StepProgress() {
    ++recordsDone_;
    // Reports at every hundredth record: 250 records give calls at 100 and 200, and the last 50
    // give none.
    if (recordsDone_ % 100 == 0 && callbacks_.progress) callbacks_.progress(recordsDone_, totalRecords_);
}

// Keeps an id only if the section marked RecordCondPagIds has written it, and gives a null value
// otherwise. With 1 and 2 recorded, 2 stays and 7 becomes null. That section must therefore come
// earlier in kSections than those using the rule.
Value Exporter::ValidCondPag(const Value &idCondPag) const {
    const auto id = WholeNumber(idCondPag);
    if (id && condPagIds_.count(*id)) return idCondPag;
    return Value{};
}

// Writes one section: its name, the count of records, then each record's values in the order of
// section.values. The special cases are flags read from the table, so the sections share this one
// loop.
void Exporter::ExportSection(const SectionSpec &section, InterchangeFile &file) {
    auto rs = db_.OpenRecordset(SectionQuery(section), RecordsetKind::Snapshot);
    const bool skipLayoutRows = section.special == Special::SkipLayoutRows;
    const bool recordIds = section.special == Special::RecordCondPagIds;
    // The ids belong to one pass over the section; those of an earlier pass must not remain.
    if (recordIds) condPagIds_.clear();
    const bool adjustOrigin = section.special == Special::OriginAdjustment;
    HeaderLookup fatture(db_, "TestataFatture");
    HeaderLookup fattAcc(db_, "TestataFattAcc");

    // The count line comes before the records and counts those written
    // (not the left-out layout rows): the records are held back until the
    // query has given them all, so that it runs once, not once more to count.
    file.WriteLine(section.name);
    file.HoldLines();
    long count = 0;
    while (!rs->IsEOF()) {
        if (!(skipLayoutRows && IsSkippedLayoutRow(*rs))) {
            ++count;
            Origin origin;
            // Computed once per record, because CreatoDa and idDocumento must change together.
            if (adjustOrigin) origin = AdjustedOrigin(*rs, fatture, fattAcc);
            for (size_t i = 0; i < section.valueCount; ++i) {
                const ValueSpec &entry = section.values[i];
                Value value;
                if (adjustOrigin && entry.Nome == std::string_view("CreatoDa"))
                    value = origin.creatoDa;
                else if (adjustOrigin && entry.Nome == std::string_view("idDocumento"))
                    value = origin.idDocumento;
                else
                    value = rs->Field(entry.Nome);
                if (RuleOf(section, i) == Rule::ExportedIdsOnly) value = ValidCondPag(value);
                // A null fits any column, but a value of the wrong type stops the whole export
                // with an error naming the column and the section.
                if (!value.isNull && !KindAccepts(entry.Genere, value.type))
                    throw ExportError(kErrTypeMismatch, std::string("Tipo non corrispondente: la colonna ") +
                                                            entry.Nome + " della tabella " + section.name +
                                                            " è di tipo " + jet::JetTypeName(value.type) + " (" +
                                                            section.writer + ")");
                const bool memo = entry.Genere == Kind::Memo;
                WriteValue(file, value, memo);
                // The terminator follows each memo column, even a null one.
                if (memo) file.WriteLine(kMemoTerminator);
            }
            if (recordIds) {
                if (const auto id = WholeNumber(rs->Field("idCondPag"))) condPagIds_.insert(*id);
            }
        }
        rs->MoveNext();
        // Steps for left-out rows too, unlike count: 10 rows with 4 left out advance the progress
        // by 10 and give a count of 6.
        StepProgress();
    }
    rs->Close();
    file.ReleaseLines(PrintForm(count));
}

void Exporter::ExportRighe(const std::string &rowsTable, const std::string &headerTable, InterchangeFile &file) {
    const SectionSpec *rows = FindSection(rowsTable);
    // The names must agree with the section table, so a mismatched pair is refused before anything
    // of the section is written.
    if (!rows || rows->special != Special::Rows || headerTable != rows->source)
        throw std::invalid_argument("ExportRighe: no rows section " + rowsTable + " of " + headerTable);
    ExportSection(*rows, file);
}

void Exporter::WriteInterchangeFile(const std::string &outputPath) {
    InterchangeFile file(outputPath);
    // Counting comes before the reading callback is removed, so the rows it reads still show as
    // reading progress.
    CountTotalRecords();
    // From here the file is written: its progress is reported, no longer the reading.
    db_.OnRowsRead(nullptr);
    recordsDone_ = 0;
    file.WriteLine(PrintForm(totalRecords_));
    // The question to the user, if needed, is asked at this point. An exception from the callback
    // leaves before Commit.
    file.WriteLine(AskCollocazioneAsReparto() ? "T" : "F");
    // The order of kSections is the order of the sections in the file.
    for (size_t i = 0; i < kSectionCount; ++i) {
        const SectionSpec &section = kSections[i];
        if (section.special == Special::Rows)
            ExportRighe(section.name, section.source, file);
        else
            ExportSection(section, file);
    }
    // Reached only when every section has been written without an exception.
    file.Commit();
}

RunOutcome RunExport(const std::function<std::unique_ptr<archive::Database>()> &open, const std::string &outputPath,
                     const ExportCallbacks &callbacks) {
    // Declared before the exporter so that it is destroyed after it: the exporter's destructor
    // still calls the database.
    std::unique_ptr<archive::Database> db = open();
    Exporter exporter(*db, callbacks);
    // Comes before the checks so that the rows they read are reported too.
    exporter.BeginReading();
    if (!exporter.RunChecks()) {
        db->Close();
        return RunOutcome::CheckFailed;
    }
    exporter.WriteInterchangeFile(outputPath);
    db->Close();
    return RunOutcome::Written;
}

} // namespace travaso
