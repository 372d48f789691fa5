// The in-memory archive of the exporter's logic tests.
#include "FakeArchive.h"

#include "exporter/Sections.h"

#include <strings.h>

namespace fake {

using archive::Value;
using jet::JetType;

namespace {
// Marks the value as not null and sets its type. The caller then fills the member that goes with
// the type: integer, single, real or text.
Value Make(JetType type) {
    Value v;
    v.isNull = false;
    v.type = type;
    return v;
}

class Recordset : public archive::Recordset {
public:
    // Keeps a reference, not a copy, so the Table must stay in the database's map for as long as
    // the recordset is in use.
    explicit Recordset(const Table &table) : table_(table) {}
    bool IsBOF() const override { return table_.rows.empty() || pos_ < 0; }
    // On an empty table both ends are reported from the start: pos_ is 0 and so is the number of
    // rows.
    bool IsEOF() const override { return pos_ >= static_cast<long>(table_.rows.size()); }
    void MoveFirst() override { pos_ = 0; }
    void MoveLast() override { pos_ = static_cast<long>(table_.rows.size()) - 1; }
    void MoveNext() override { ++pos_; }
    long RecordCount() const override { return static_cast<long>(table_.rows.size()); }
    Value Field(const std::string &name) const override {
        // Checked before the rows are indexed, since pos_ may stand outside them; the error is the
        // one for a missing current record.
        if (IsEOF() || pos_ < 0) throw archive::ArchiveError(3021, "No current record.");
        for (size_t i = 0; i < table_.columns.size(); ++i)
            if (strcasecmp(table_.columns[i].c_str(), name.c_str()) == 0) return table_.rows[pos_][i];
        throw archive::ArchiveError(3265, "Item not found in this collection: " + name);
    }
    // The result is true when the key is absent. The first column is taken as the key, and just
    // the integer member is compared, so a Long key finds an Integer of the same value. Nulls
    // match nothing, not even each other, and the current position stays where it was.
    bool SeekPrimaryKeyNoMatch(const Value &key) override {
        for (const auto &row : table_.rows)
            if (!row[0].isNull && !key.isNull && row[0].integer == key.integer) return false;
        return true;
    }
    void Close() override {}

private:
    const Table &table_;
    long pos_ = 0;
};
} // namespace

Value Null() { return Value{}; }
Value Long(int64_t v) {
    auto x = Make(JetType::Long);
    x.integer = v;
    return x;
}
Value Int(int64_t v) {
    auto x = Make(JetType::Integer);
    x.integer = v;
    return x;
}
Value Byte(int64_t v) {
    auto x = Make(JetType::Byte);
    x.integer = v;
    return x;
}
Value Bool(bool v) {
    auto x = Make(JetType::Boolean);
    x.integer = v ? 1 : 0;
    return x;
}
// The amount is given in ten-thousandths: 12345 stands for 1.2345.
Value Cur(int64_t v) {
    auto x = Make(JetType::Currency);
    x.integer = v;
    return x;
}
Value Sng(float v) {
    auto x = Make(JetType::Single);
    x.single = v;
    return x;
}
Value Dbl(double v) {
    auto x = Make(JetType::Double);
    x.real = v;
    return x;
}
Value Text(const std::string &v) {
    auto x = Make(JetType::Text);
    x.text = v;
    return x;
}
Value Memo(const std::string &v) {
    auto x = Make(JetType::Memo);
    x.text = v;
    return x;
}

Value Date(int y, int m, int d, int hh, int mm, int ss) {
    // Days from civil (proleptic Gregorian), counted from 1899-12-30.
    y -= m <= 2;
    // Years run from March here, so that a leap day comes last; the branch for negative years
    // makes the division round down.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves the count to 1970-01-01 and 25569 from there to 1899-12-30. For 9 January 2024,
    // y is 2023, era 5, yoe 23, doy 314 and doe 8714, which gives 730485 + 8714 - 719468 + 25569 =
    // 45300.
    const long days = era * 146097 + static_cast<long>(doe) - 719468 + 25569;
    auto x = Make(JetType::DateTime);
    const double fraction = (hh * 3600 + mm * 60 + ss) / 86400.0;
    // Before the base date the time is counted away from zero: six in the morning on day -1 is
    // -1.25, not -0.75.
    x.real = days >= 0 ? days + fraction : days - fraction;
    return x;
}

std::unique_ptr<Database> Database::EmptyVelmoArchive() {
    auto db = std::make_unique<Database>();
    for (size_t i = 0; i < travaso::kSectionCount; ++i) {
        const auto &s = travaso::kSections[i];
        // The key comes from the same function that the tests use to plant rows, so the two texts
        // agree.
        const std::string query = travaso::SectionQuery(s);
        Table t;
        // Columns follow the section's value order, which is what lets a test give its rows by
        // position.
        for (size_t k = 0; k < s.valueCount; ++k) t.columns.push_back(s.values[k].Nome);
        db->queries[query] = t;
    }
    for (size_t i = 0; i < travaso::kCountedTableCount; ++i) db->tables[travaso::kCountedTables[i]] = Table{{"id"}, {}};
    db->queries["SELECT NoteInBolla FROM CliFor WHERE idCliFor = -1"] = Table{{"NoteInBolla"}, {}};
    db->queries["select CodiceArticolo, idCliFor, count(CodiceArticolo) from LinkMagazzinoFornitori group by "
                "CodiceArticolo, idCliFor having count(CodiceArticolo) > 1"] =
        Table{{"CodiceArticolo", "idCliFor"}, {}};
    db->queries["select TestataFattAcc.* from TestataFattAcc left join CliFor on TestataFattAcc.idDestinazione = "
                "CliFor.idCliFor where CliFor.idCliFor is null"] = Table{{"Numero", "Data"}, {}};
    db->queries["SELECT DISTINCT Collocazione FROM Magazzino"] = Table{{"Collocazione"}, {}};
    return db;
}

std::unique_ptr<archive::Recordset> Database::OpenRecordset(const std::string &sqlOrTable,
                                                            archive::RecordsetKind kind) {
    // A refused open is not logged, so the count stops growing and later opens fail as well. With
    // 0 the very first one fails.
    if (failAfterOpens >= 0 && static_cast<int>(log->opened.size()) >= failAfterOpens)
        throw archive::ArchiveError(3044, "'" + sqlOrTable + "' non è un percorso valido.");
    log->opened.push_back(sqlOrTable);
    // The same text can name a table and a query, so the kind decides which map is searched.
    auto &source = kind == archive::RecordsetKind::Table ? tables : queries;
    auto it = source.find(sqlOrTable);
    if (it == source.end()) throw archive::ArchiveError(3078, "Tabella o query non trovata: " + sqlOrTable);
    return std::make_unique<Recordset>(it->second);
}

} // namespace fake
