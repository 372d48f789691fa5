// Every query the exporter runs, word for word, on a generated Velmo archive
// (which holds rows each join must drop: headers of a missing customer, rows
// without their header, an agent without its CliFor row, links to a missing
// article or supplier...). The rows each query returns are compared with the
// rows worked out here from the raw tables, read straight from the archive.
#include "exporter/Archive.h"
#include "exporter/MdbArchive.h"
#include "tests/exporter/TestArchive.h"
#include "tools/velmo/VelmoGenerator.h"
#include "tools/velmo/VelmoSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// A table's rows as the archive holds them, fields by name.
struct RawTable {
    // In the order read. Column names are matched exactly, case included, so they must be written
    // as the archive spells them.
    std::vector<std::map<std::string, archive::Value>> rows;
};

// How a value compares in a join: texts without regard to ASCII case.
std::string JoinKey(const archive::Value &v) {
    // The other keys start with "#" or "'", so a null never equals a value. Two nulls do give the
    // same key, which is why Expected tests for null itself before it compares.
    if (v.isNull) return "";
    // Just the integer member is used, so this suits keys held as whole numbers, not Singles,
    // Doubles or dates.
    if (v.type != jet::JetType::Text && v.type != jet::JetType::Memo) return "#" + std::to_string(v.integer);
    // The quote keeps the text "5" ("'5") apart from the number 5 ("#5"), and an empty text ("'")
    // apart from a null ("").
    std::string upper = "'" + v.text;
    // toupper is undefined for negative values other than EOF, which the bytes of accented letters
    // would be where char is signed; hence the cast.
    for (auto &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// One join: the row joined so far as `from` (the base table or a table
// joined before) meets `table` where from.column = table.toColumn.
struct Join {
    // Has to be the base table or the table of an earlier join in the list; otherwise the lookup
    // in Expected throws.
    std::string from;
    std::string column;
    std::string table;
    std::string toColumn;
};

// The SQL text and the base with its joins say the same thing twice: the first is run, the second
// is worked out by hand in Expected. Change them together.
struct QueryCase {
    std::string sql;
    std::string base;
    // In the order they are applied. An empty list means that all rows of the base table are
    // expected.
    std::vector<Join> joins;
};

const std::vector<QueryCase> &Queries() {
    // Built once, at the first call, and kept for the rest of the run, so the returned reference
    // stays valid.
    static const std::vector<QueryCase> queries = [] {
        std::vector<QueryCase> q = {
            {"SELECT * FROM TabellaAspettoBeni", "TabellaAspettoBeni", {}},
            {"SELECT * FROM BancheAppoggio", "BancheAppoggio", {}},
            {"SELECT * FROM TabellaCausaliTrasporto", "TabellaCausaliTrasporto", {}},
            {"SELECT * FROM CondPag", "CondPag", {}},
            {"SELECT * FROM TabellaIVA", "TabellaIVA", {}},
            {"SELECT * FROM TabellaProduttori", "TabellaProduttori", {}},
            {"SELECT * FROM TabellaVettori", "TabellaVettori", {}},
            {"SELECT * FROM CausPrim", "CausPrim", {}},
            {"SELECT * FROM TabellaContiCorrenti", "TabellaContiCorrenti", {}},
            {"SELECT * FROM CliFor", "CliFor", {}},
            {"SELECT Agenti.* FROM Agenti INNER JOIN CliFor ON Agenti.idCliFor = CliFor.idCliFor",
             "Agenti",
             {{"Agenti", "idCliFor", "CliFor", "idCliFor"}}},
            {"SELECT CliFor.idCliFor, CliFor.idAgente FROM (CliFor INNER JOIN Agenti ON CliFor.idAgente = "
             "Agenti.idCliFor) INNER JOIN CliFor AS CliFor_1 ON Agenti.idCliFor = CliFor_1.idCliFor",
             "CliFor",
             {{"CliFor", "idAgente", "Agenti", "idCliFor"}, {"Agenti", "idCliFor", "CliFor", "idCliFor"}}},
            {"SELECT * FROM Magazzino", "Magazzino", {}},
            {"SELECT GiornaleMagazzino.* FROM GiornaleMagazzino INNER JOIN Magazzino ON GiornaleMagazzino.Codice = "
             "Magazzino.Codice",
             "GiornaleMagazzino",
             {{"GiornaleMagazzino", "Codice", "Magazzino", "Codice"}}},
            {"SELECT LinkMagazzinoFornitori.* FROM (LinkMagazzinoFornitori INNER JOIN Magazzino ON "
             "LinkMagazzinoFornitori.CodiceArticolo = Magazzino.Codice) INNER JOIN CliFor ON "
             "LinkMagazzinoFornitori.idCliFor = CliFor.idCliFor",
             "LinkMagazzinoFornitori",
             {{"LinkMagazzinoFornitori", "CodiceArticolo", "Magazzino", "Codice"},
              {"LinkMagazzinoFornitori", "idCliFor", "CliFor", "idCliFor"}}},
            {"SELECT * FROM DistinteMagazzino", "DistinteMagazzino", {}},
            {"SELECT * FROM StampaPersonalizzata ORDER BY TipoDocumento, TestataRighe, NumeroOrdine",
             "StampaPersonalizzata",
             {}},
            {"SELECT * FROM StampaPersonalizzata2 ORDER BY TipoDocumento", "StampaPersonalizzata2", {}},
            {"SELECT PrimanotaDocumenti.* FROM PrimanotaDocumenti INNER JOIN CliFor ON PrimanotaDocumenti.idCliFor = "
             "CliFor.idCliFor",
             "PrimanotaDocumenti",
             {{"PrimanotaDocumenti", "idCliFor", "CliFor", "idCliFor"}}},
            {"SELECT PrimanotaMovimenti.* FROM (PrimanotaMovimenti INNER JOIN PrimanotaDocumenti ON "
             "PrimanotaMovimenti.idPrimanota = PrimanotaDocumenti.idPrimanota) INNER JOIN CliFor ON "
             "PrimanotaDocumenti.idCliFor = CliFor.idCliFor",
             "PrimanotaMovimenti",
             {{"PrimanotaMovimenti", "idPrimanota", "PrimanotaDocumenti", "idPrimanota"},
              {"PrimanotaDocumenti", "idCliFor", "CliFor", "idCliFor"}}},
            {"SELECT * FROM ProgrDocumenti", "ProgrDocumenti", {}},
        };
        // Each kind adds two queries: the headers that have their customer, and the rows that have
        // a header which in turn has its customer. A row is thus dropped also when its header
        // exists but the customer does not.
        for (const char *kind : {"FattAcc", "Fatture", "Bolle", "OrdCli", "Preventivi", "DocGen1", "OrdForn"}) {
            const std::string header = std::string("Testata") + kind, rows = std::string("Righe") + kind;
            q.push_back({"SELECT " + header + ".* FROM " + header + " INNER JOIN CliFor ON " + header +
                             ".idCliFor = CliFor.idCliFor",
                         header,
                         {{header, "idCliFor", "CliFor", "idCliFor"}}});
            // Built from the two names as the rows writer builds it.
            q.push_back({"SELECT " + rows + ".* FROM (" + rows + " INNER JOIN " + header + " ON " + rows +
                             ".idDocumento = " + header + ".idDocumento) INNER JOIN CliFor ON " + header +
                             ".idCliFor = CliFor.idCliFor",
                         rows,
                         {{rows, "idDocumento", header, "idDocumento"}, {header, "idCliFor", "CliFor", "idCliFor"}}});
        }
        return q;
    }();
    return queries;
}

class ArchiveVelmoQueries : public ::testing::Test {
protected:
    // Generating the archive and reading all of it is done once and shared by the tests of the
    // suite, so they must leave the archive and the raw tables unchanged.
    static void SetUpTestSuite() {
        dir_ = new testarchive::TempDir();
        path_ = dir_->File("Quarvo.mdb");
        velmo::Options options;
        // A fixed seed, so that each run works on the same choices of the generator.
        options.seed = 7;
        // CheckQueriesFindWhatWasPlanted requires its duplicate and missing-destination results
        // not to be empty; these two settings ask for such rows.
        options.planting.duplicateSupplier = true;
        options.planting.fattAccWithoutDestination = true;
        velmo::GenerateArchive(options, path_);
        // The raw tables come through MdbArchive and not through a query, so the expected rows do
        // not rest on the SQL under test.
        archive::MdbArchive mdb(path_);
        for (const auto &name : mdb.TableNames()) {
            auto reader = mdb.OpenTable(name);
            std::vector<archive::Value> row;
            // Creates the entry even when the table has no rows, so a later raw_.at(name) finds
            // it.
            RawTable &table = raw_[name];
            while (reader->Next(row)) {
                table.rows.emplace_back();
                // The values come by position; Columns() gives the name that belongs to each
                // position.
                for (size_t i = 0; i < row.size(); ++i) table.rows.back()[reader->Columns()[i].name] = row[i];
            }
        }
    }
    // The directory is held by pointer so that it can be released here, after the last test, and
    // not at the end of the program.
    static void TearDownTestSuite() {
        delete dir_;
        raw_.clear();
    }

    // A row's identity: its primary key's values.
    static std::string Identity(const std::string &table, const std::map<std::string, archive::Value> &row) {
        // Each key part is closed by a bar, so a key made of 5 and "ab" gives "#5|'AB|". The row
        // needs to hold just the key columns; a missing one makes at() throw.
        std::string id;
        for (const char *column : velmo::FindTable(table).key) id += JoinKey(row.at(column)) + "|";
        return id;
    }

    // The base rows that every join of the case keeps (joins on keys: at most one match each).
    static std::multiset<std::string> Expected(const QueryCase &c) {
        // A multiset and not a set, so that a join returning a row twice differs from one
        // returning it once.
        std::multiset<std::string> kept;
        for (const auto &baseRow : raw_.at(c.base).rows) {
            // For each table joined so far, the row that it contributes. The pointers lead into
            // raw_, which does not change while the tests run.
            std::map<std::string, const std::map<std::string, archive::Value> *> joined{{c.base, &baseRow}};
            bool keep = true;
            for (const auto &j : c.joins) {
                const archive::Value &v = joined.at(j.from)->at(j.column);
                const std::map<std::string, archive::Value> *match = nullptr;
                // A plain scan of the whole table, where the last match would win; with unique
                // keys there is at most one. A null finds nothing, as in an SQL inner join.
                for (const auto &other : raw_.at(j.table).rows)
                    if (!v.isNull && JoinKey(other.at(j.toColumn)) == JoinKey(v)) match = &other;
                if (!match) keep = false;
                // Leaves at the first failed join, because a later one may start from the table
                // that has just not been found.
                if (!keep) break;
                // In the query that joins CliFor a second time as CliFor_1, this replaces the base
                // row in the map. The identity below is taken from baseRow, so it is not affected,
                // but a further join from CliFor would start from the second row.
                joined[j.table] = match;
            }
            if (keep) kept.insert(Identity(c.base, baseRow));
        }
        return kept;
    }

    // Static because SetUpTestSuite is static and runs before the test objects exist.
    static testarchive::TempDir *dir_;
    static std::string path_;
    static std::map<std::string, RawTable> raw_;
};

testarchive::TempDir *ArchiveVelmoQueries::dir_ = nullptr;
std::string ArchiveVelmoQueries::path_;
std::map<std::string, RawTable> ArchiveVelmoQueries::raw_;

// Each query is compared by the keys of the rows it returns, not by all their fields.
TEST_F(ArchiveVelmoQueries, EverySectionQueryKeepsTheJoinedRowsAndDropsTheOthers) {
    auto db = archive::Database::Open(path_);
    int dropping = 0;
    for (const auto &c : Queries()) {
        SCOPED_TRACE(c.sql);
        auto rs = db->OpenRecordset(c.sql, archive::RecordsetKind::Snapshot);
        // An empty result has no last row to move to, so the two moves are made just when there is
        // something to read.
        if (!rs->IsEOF()) {
            rs->MoveLast();
            rs->MoveFirst();
        }
        // Taken before the walk, so that it is RecordCount's own answer and can be held against
        // the expected number.
        long count = rs->RecordCount();
        std::multiset<std::string> got;
        const auto &key = velmo::FindTable(c.base).key;
        for (; !rs->IsEOF(); rs->MoveNext()) {
            std::map<std::string, archive::Value> row;
            // Only the key columns are fetched, which is all Identity reads. They must be among
            // the columns that the query selects.
            for (const char *column : key) row[column] = rs->Field(column);
            got.insert(Identity(c.base, row));
        }
        std::multiset<std::string> expected = Expected(c);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(count, static_cast<long>(expected.size()));
        // Two empty results would be equal and prove nothing, so each query must have rows to
        // keep.
        EXPECT_FALSE(expected.empty());
        // A query counts once, however many rows it drops. Those without joins keep all their rows
        // and add nothing.
        if (expected.size() < raw_.at(c.base).rows.size()) ++dropping;
    }
    // The generated archive gives every join something to drop.
    EXPECT_GE(dropping, 7 * 2 + 5);
}

TEST_F(ArchiveVelmoQueries, CheckQueriesFindWhatWasPlanted) {
    auto db = archive::Database::Open(path_);
    // No customer is expected to have the number -1: the query has to open with its column and
    // give an empty result, which is at its end and its beginning at once.
    auto probe =
        db->OpenRecordset("SELECT NoteInBolla FROM CliFor WHERE idCliFor = -1", archive::RecordsetKind::Snapshot);
    EXPECT_TRUE(probe->IsEOF() && probe->IsBOF());

    // Counts the rows for each pair of article and supplier. Rows with a null article are left out
    // because count(CodiceArticolo) does not count nulls, so such a group stays at 0 and fails the
    // HAVING.
    std::map<std::string, int> links;
    for (const auto &row : raw_.at("LinkMagazzinoFornitori").rows)
        if (!row.at("CodiceArticolo").isNull) ++links[JoinKey(row.at("CodiceArticolo")) + JoinKey(row.at("idCliFor"))];
    // Each pair goes in once, whatever its count, as GROUP BY gives one row for each group.
    std::multiset<std::string> duplicates;
    for (const auto &l : links)
        if (l.second > 1) duplicates.insert(l.first);
    auto rs = db->OpenRecordset("select CodiceArticolo, idCliFor, count(CodiceArticolo) from LinkMagazzinoFornitori "
                                "group by CodiceArticolo, idCliFor having count(CodiceArticolo) > 1",
                                archive::RecordsetKind::Snapshot);
    // The keys are joined in the same order as in `links`; otherwise the two sides could not
    // match.
    std::multiset<std::string> got;
    for (; !rs->IsEOF(); rs->MoveNext())
        got.insert(JoinKey(rs->Field("CodiceArticolo")) + JoinKey(rs->Field("idCliFor")));
    EXPECT_EQ(got, duplicates);
    EXPECT_FALSE(got.empty());

    std::set<std::string> customers;
    for (const auto &row : raw_.at("CliFor").rows) customers.insert(JoinKey(row.at("idCliFor")));
    // The left join with "is null" keeps the headers that found no customer. A null destination
    // matches nobody, so it belongs here as well as a number that does not exist.
    std::multiset<std::string> missing;
    for (const auto &row : raw_.at("TestataFattAcc").rows)
        if (row.at("idDestinazione").isNull || !customers.count(JoinKey(row.at("idDestinazione"))))
            missing.insert(JoinKey(row.at("idDocumento")));
    rs = db->OpenRecordset(
        "select TestataFattAcc.* from TestataFattAcc left join CliFor on TestataFattAcc.idDestinazione "
        "= CliFor.idCliFor where CliFor.idCliFor is null",
        archive::RecordsetKind::Snapshot);
    // `got` is used again for each query and has to be emptied, or the earlier keys would spoil
    // the comparison.
    got.clear();
    for (; !rs->IsEOF(); rs->MoveNext()) {
        // The columns picked by "TestataFattAcc.*" must keep their types through the left join.
        EXPECT_EQ(rs->Field("Data").type, jet::JetType::DateTime);
        got.insert(JoinKey(rs->Field("idDocumento")));
    }
    EXPECT_EQ(got, missing);
    EXPECT_FALSE(got.empty());

    // JoinKey makes spellings that differ just in ASCII case one location, and all nulls together
    // one more, which is how DISTINCT is expected to group them.
    std::set<std::string> locations;
    for (const auto &row : raw_.at("Magazzino").rows) locations.insert(JoinKey(row.at("Collocazione")));
    rs = db->OpenRecordset("SELECT DISTINCT Collocazione FROM Magazzino", archive::RecordsetKind::Snapshot);
    got.clear();
    for (; !rs->IsEOF(); rs->MoveNext()) got.insert(JoinKey(rs->Field("Collocazione")));
    // `got` is a multiset, so a location returned twice fails the comparison.
    EXPECT_EQ(got, std::multiset<std::string>(locations.begin(), locations.end()));

    // LEN of a null is null and so not greater than 0: null and empty barcodes are both left out
    // of the expected count.
    long barcodes = 0;
    for (const auto &row : raw_.at("Magazzino").rows)
        barcodes += !row.at("Barcode").isNull && !row.at("Barcode").text.empty();
    rs = db->OpenRecordset("SELECT Codice, Barcode FROM Magazzino WHERE LEN(Barcode) > 0",
                           archive::RecordsetKind::Snapshot);
    long withBarcode = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) ++withBarcode;
    EXPECT_EQ(withBarcode, barcodes);
    // Makes sure that the equality above is not just 0 against 0.
    EXPECT_GT(barcodes, 0);
}

} // namespace
