// The Velmo archive generator: planned row counts and declared Jet types,
// determinism, the data the exporter's queries and checks meet, and the
// planting switches.
#include "tools/velmo/VelmoGenerator.h"
#include "tests/tools/MdbExactReader.h"
#include "tests/tools/RunProgram.h"
#include "tests/tools/TempFolder.h"
#include "tools/velmo/VelmoSchema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Generates small archives in temporary folders and examines them with read-only SQL on the SQLite
// output and, for the Jet output, with mdb-tables and the libmdb reader. Db carries the SQL: Each
// steps through a query, and Count, Rows and Digest are built on it. The check functions after it
// run first on a default archive, which sets the baseline, and then on archives with one planting
// switch set, where one result has to move. Table row counts are compared with the Plan that the
// generator returns.
class Db {
public:
    explicit Db(const std::string &path) {
        // Read-only mode makes a missing file an error at this point; the default mode of SQLite
        // would create an empty database instead.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Runs the query and calls `row` per result row; false when it fails to prepare.
    bool Each(const std::string &sql, const std::function<void(sqlite3_stmt *)> &row = {}) const {
        sqlite3_stmt *stmt = nullptr;
        // A missing table or column already fails here, before any row is read. ProbeNoteInBolla
        // relies on this: its query need not match a row to show whether the column exists.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            if (row) row(stmt);
        sqlite3_finalize(stmt);
        return true;
    }
    // Takes the first column of the last row. A query without rows leaves -1, which cannot be
    // mistaken for a count of zero, and one that fails to prepare throws with its text.
    long Count(const std::string &sql) const {
        long n = -1;
        if (!Each(sql, [&](sqlite3_stmt *s) { n = sqlite3_column_int64(s, 0); })) throw std::runtime_error(sql);
        return n;
    }
    // The query becomes a subquery, so it must be a single SELECT without a closing semicolon.
    long Rows(const std::string &sql) const { return Count("SELECT COUNT(*) FROM (" + sql + ")"); }
    // Writes each row as its quoted values joined by commas, in rowid order, table after table.
    // quote() keeps a null (NULL) apart from an empty text (''), and it turns a null into text; a
    // bare null in the || chain would make the whole row null.
    std::string Digest() const {
        std::string all;
        for (const auto &table : velmo::VelmoTables()) {
            std::string columns;
            for (const auto &c : table.columns)
                columns += std::string(columns.empty() ? "" : " || ',' || ") + "quote(\"" + c.name + "\")";
            Each(std::string("SELECT ") + columns + " FROM \"" + table.name + "\" ORDER BY rowid",
                 [&](sqlite3_stmt *s) {
                     all += reinterpret_cast<const char *>(sqlite3_column_text(s, 0)) + std::string("\n");
                 });
        }
        return all;
    }

private:
    sqlite3 *db_ = nullptr;
};

// The exporter's checks, as it runs them on the archive.
bool ProbeNoteInBolla(const Db &db) { return db.Each("SELECT NoteInBolla FROM CliFor WHERE idCliFor = -1"); }
// Counts pairs of article and supplier, not surplus rows: a pair stored three times counts once.
long DuplicateSuppliers(const Db &db) {
    return db.Rows("select CodiceArticolo, idCliFor, count(CodiceArticolo) from LinkMagazzinoFornitori group by "
                   "CodiceArticolo, idCliFor having count(CodiceArticolo) > 1");
}
// The left join keeps headers without a match, so this counts a null idDestinazione as well as an
// id that CliFor lacks.
long FattAccWithoutDestination(const Db &db) {
    return db.Rows("select TestataFattAcc.* from TestataFattAcc left join CliFor on TestataFattAcc.idDestinazione = "
                   "CliFor.idCliFor where CliFor.idCliFor is null");
}
// A location of one or two characters whose leading number rounds above 0.
bool LocationsHoldDepartments(const Db &db) {
    bool found = false;
    db.Each("SELECT DISTINCT Collocazione FROM Magazzino", [&](sqlite3_stmt *s) {
        const unsigned char *text = sqlite3_column_text(s, 0);
        const std::string value = text ? reinterpret_cast<const char *>(text) : "";
        // "3" and "12" count as departments; "A1" does not, because strtod finds no leading number
        // and gives 0, and "123" is too long. A null location was turned into an empty string
        // above and fails both lengths.
        if (value.size() == 1 || value.size() == 2)
            found = found || std::nearbyint(std::strtod(value.c_str(), nullptr)) > 0;
    });
    return found;
}

// Planting switches keep their defaults here; a test that needs one sets it on the returned copy.
velmo::Options Small(uint64_t seed = 1) {
    velmo::Options options;
    options.seed = seed;
    options.sizes = velmo::SizesForScale(1);
    return options;
}

TEST(VelmoGenerator, TablesHoldThePlannedRowsWithTheirDeclaredJetTypes) {
    jettest::TempFolder dir;
    const velmo::Plan plan = velmo::GenerateSqlite(Small(), dir.File("a.sqlite"));
    Db db(dir.File("a.sqlite"));
    long total = 0;
    // The number is written out because the loops in these tests walk the same list: a table
    // dropped from VelmoTables would otherwise go unnoticed.
    ASSERT_EQ(velmo::VelmoTables().size(), 34u);
    for (const auto &table : velmo::VelmoTables()) {
        const long rows = db.Count(std::string("SELECT COUNT(*) FROM \"") + table.name + "\"");
        EXPECT_EQ(rows, plan.rows.at(table.name)) << table.name;
        EXPECT_GT(rows, 0) << table.name;
        total += rows;
        size_t columns = 0;
        db.Each(std::string("PRAGMA table_info(\"") + table.name + "\")", [&](sqlite3_stmt *s) {
            const std::string declared = reinterpret_cast<const char *>(sqlite3_column_text(s, 2));
            const auto &def = table.columns.at(columns++);
            int length = 0;
            EXPECT_EQ(jet::ParseJetTypeName(declared, &length), def.type) << table.name << "." << def.name;
            if (def.type == jet::JetType::Text) {
                EXPECT_EQ(length, def.length) << table.name << "." << def.name;
            }
        });
        EXPECT_EQ(columns, table.columns.size()) << table.name;
    }
    EXPECT_EQ(total, plan.TotalRecords());

    // "At least N records" picks the smallest scale that reaches N.
    const velmo::Sizes sizes = velmo::SizesForAtLeast(20000);
    velmo::Options big, smaller;
    big.sizes = sizes;
    // Recovers the chosen scale from the customer count, at 60 customers per step, and goes one
    // step down: 1800 customers would mean scale 30 and try 29. If SizesForScale changes that
    // ratio, this divisor has to follow.
    smaller.sizes = velmo::SizesForScale(sizes.customers / 60 - 1);
    EXPECT_GE(velmo::MakePlan(big).TotalRecords(), 20000);
    EXPECT_LT(velmo::MakePlan(smaller).TotalRecords(), 20000);
}

TEST(VelmoGenerator, MdbArchiveOpensWithMdbtoolsWithEveryTableRowAndKey) {
    jettest::TempFolder dir;
    velmo::Options options = Small();
    options.planting.outdatedArchive = true;
    const velmo::Plan plan = velmo::GenerateArchive(options, dir.File("Quarvo.mdb"), dir.File("a.sqlite"));

    // With -1, mdb-tables prints one name per line, which the getline loop below depends on.
    const jettest::ProgramResult listed = jettest::RunProgram({"mdb-tables", "-1", dir.File("Quarvo.mdb")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::string> names;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) names.push_back(line);
    // Equal counts here, together with the search for each defined name below, mean that the file
    // lists no additional table.
    ASSERT_EQ(names.size(), velmo::VelmoTables().size());

    const std::vector<jettest::ReadTable> tables = jettest::ReadWithLibmdb(dir.File("Quarvo.mdb"));
    for (const auto &def : velmo::VelmoTables()) {
        EXPECT_NE(std::find(names.begin(), names.end(), def.name), names.end()) << def.name;
        const jettest::ReadTable &table = jettest::TableNamed(tables, def.name);
        EXPECT_EQ(static_cast<long>(table.rows.size()), plan.rows.at(def.name)) << def.name;
        std::vector<std::string> expected;
        // NoteInBolla of CliFor is left out of the expected columns because the outdatedArchive
        // switch is set. The size comparison after the loop then proves that it is absent, not
        // merely unchecked.
        for (const auto &column : def.columns)
            if (!(std::string(def.name) == "CliFor" && std::string(column.name) == "NoteInBolla")) {
                expected.push_back(column.name);
                const auto read = std::find_if(table.columns.begin(), table.columns.end(),
                                               [&](const jettest::ReadColumn &c) { return c.name == column.name; });
                // An ASSERT, not an EXPECT, because the next line dereferences the iterator.
                ASSERT_NE(read, table.columns.end()) << def.name << "." << column.name;
                EXPECT_EQ(read->type, column.type) << def.name << "." << column.name;
            }
        EXPECT_EQ(table.columns.size(), expected.size()) << def.name; // the outdated archive lacks NoteInBolla
        // Looks for the index of type 1, whose columns must be those of the table's key. The
        // vectors are compared element by element, so the order of the key columns counts too.
        const auto key = std::find_if(table.indexes.begin(), table.indexes.end(),
                                      [](const jettest::ReadIndex &i) { return i.type == 1; });
        ASSERT_NE(key, table.indexes.end()) << def.name;
        EXPECT_EQ(key->columns, std::vector<std::string>(def.key.begin(), def.key.end())) << def.name;
    }
    // The long memo arrives whole, CR LF and accents included.
    Db db(dir.File("a.sqlite"));
    std::string note;
    db.Each("SELECT Note FROM Magazzino ORDER BY LENGTH(Note) DESC LIMIT 1",
            [&](sqlite3_stmt *s) { note = reinterpret_cast<const char *>(sqlite3_column_text(s, 0)); });
    const jettest::ReadTable &articles = jettest::TableNamed(tables, "Magazzino");
    const auto column = std::find_if(articles.columns.begin(), articles.columns.end(),
                                     [](const jettest::ReadColumn &c) { return c.name == "Note"; }) -
                        articles.columns.begin();
    // Makes sure that the comparison below really covers a long memo; with short notes it would
    // pass without testing one.
    EXPECT_GT(note.size(), 65536u);
    // The SQLite side picks the longest note, while the Jet side reads row 0, so this holds only
    // as long as the generator gives the longest note to the article that is read first.
    EXPECT_EQ(articles.rows.at(0).at(static_cast<size_t>(column)).text, note);
}

TEST(VelmoGenerator, SameSeedGivesTheSameArchive) {
    jettest::TempFolder dir;
    velmo::GenerateArchive(Small(7), dir.File("a.mdb"), dir.File("a.sqlite"));
    velmo::GenerateArchive(Small(7), dir.File("b.mdb"), dir.File("b.sqlite"));
    velmo::GenerateSqlite(Small(8), dir.File("c.sqlite"));
    const std::string a = Db(dir.File("a.sqlite")).Digest();
    // Digest ignores a query that fails, so two broken databases could both give an empty digest
    // and compare equal. The minimum size rules that out.
    EXPECT_GT(a.size(), 100000u);
    EXPECT_EQ(a, Db(dir.File("b.sqlite")).Digest());
    EXPECT_NE(a, Db(dir.File("c.sqlite")).Digest());
    auto bytes = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string mdb = bytes(dir.File("a.mdb"));
    EXPECT_GT(mdb.size(), 100000u);
    // EXPECT_TRUE on the comparison keeps a failure from printing two whole binary files. Equality
    // also means that nothing that varies between runs, such as the current time, may get into the
    // Jet file.
    EXPECT_TRUE(mdb == bytes(dir.File("b.mdb"))); // byte for byte
}

TEST(VelmoGenerator, DefaultArchivePassesTheChecksAndHoldsWhatTheExporterMustHandle) {
    jettest::TempFolder dir;
    velmo::GenerateSqlite(Small(), dir.File("a.sqlite"));
    Db db(dir.File("a.sqlite"));
    // These four results are the baseline for the switch cases in the last test: the column exists
    // and the other three checks find nothing.
    EXPECT_TRUE(ProbeNoteInBolla(db));
    EXPECT_EQ(DuplicateSuppliers(db), 0);
    EXPECT_EQ(FattAccWithoutDestination(db), 0);
    EXPECT_FALSE(LocationsHoldDepartments(db));

    // Joins drop orphans: one header of each kind names a missing customer,
    // and its rows go with it, as does one row without any header.
    for (const auto &[header, rows] : {std::pair{"TestataFattAcc", "RigheFattAcc"},
                                       {"TestataFatture", "RigheFatture"},
                                       {"TestataBolle", "RigheBolle"},
                                       {"TestataOrdCli", "RigheOrdCli"},
                                       {"TestataPreventivi", "RighePreventivi"},
                                       {"TestataDocGen1", "RigheDocGen1"},
                                       {"TestataOrdForn", "RigheOrdForn"}}) {
        const std::string h = header, r = rows;
        // All headers minus those that survive the inner join leaves the ones whose customer is
        // missing. The subtraction is exact only while idCliFor is unique in CliFor, since a
        // repeated id would multiply the joined rows.
        EXPECT_EQ(
            db.Count("SELECT COUNT(*) FROM " + h) -
                db.Rows("SELECT " + h + ".* FROM " + h + " INNER JOIN CliFor ON " + h + ".idCliFor = CliFor.idCliFor"),
            1)
            << h;
        // The bound is 1 + 1: at least one row under the header with the missing customer, and the
        // row without a header. It is a minimum because that header may have several rows.
        EXPECT_GE(db.Count("SELECT COUNT(*) FROM " + r) -
                      db.Rows("SELECT " + r + ".* FROM (" + r + " INNER JOIN " + h + " ON " + r + ".idDocumento = " +
                              h + ".idDocumento) INNER JOIN CliFor ON " + h + ".idCliFor = CliFor.idCliFor"),
                  2)
            << r;
    }
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM Agenti") -
                  db.Rows("SELECT Agenti.* FROM Agenti INNER JOIN CliFor ON Agenti.idCliFor = CliFor.idCliFor"),
              1);
    // A customer passes only if its idAgente has an Agenti row and that agent has a CliFor record
    // of its own, joined a second time as CliFor_1.
    const long agentLinks = db.Rows(
        "SELECT CliFor.idCliFor, CliFor.idAgente FROM (CliFor INNER JOIN Agenti ON CliFor.idAgente = Agenti.idCliFor) "
        "INNER JOIN CliFor AS CliFor_1 ON Agenti.idCliFor = CliFor_1.idCliFor");
    EXPECT_GT(agentLinks, 0);
    // Exactly two customers name an agent but fail one of the two joins.
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM CliFor WHERE idAgente IS NOT NULL") - agentLinks, 2);
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM GiornaleMagazzino") -
                  db.Rows("SELECT GiornaleMagazzino.* FROM GiornaleMagazzino INNER JOIN Magazzino ON "
                          "GiornaleMagazzino.Codice = Magazzino.Codice"),
              1);
    // A link is dropped when its article or its supplier is missing, and the two expected here may
    // fail on either side.
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM LinkMagazzinoFornitori") -
                  db.Rows("SELECT LinkMagazzinoFornitori.* FROM (LinkMagazzinoFornitori INNER JOIN Magazzino ON "
                          "LinkMagazzinoFornitori.CodiceArticolo = Magazzino.Codice) INNER JOIN CliFor ON "
                          "LinkMagazzinoFornitori.idCliFor = CliFor.idCliFor"),
              2);
    EXPECT_GE(db.Count("SELECT COUNT(*) FROM PrimanotaDocumenti") -
                  db.Rows("SELECT PrimanotaDocumenti.* FROM PrimanotaDocumenti INNER JOIN CliFor ON "
                          "PrimanotaDocumenti.idCliFor = CliFor.idCliFor"),
              1);
    // A movement can be lost in two ways: its entry does not exist, or the entry exists but names
    // a missing customer.
    EXPECT_GE(db.Count("SELECT COUNT(*) FROM PrimanotaMovimenti") -
                  db.Rows("SELECT PrimanotaMovimenti.* FROM (PrimanotaMovimenti INNER JOIN PrimanotaDocumenti ON "
                          "PrimanotaMovimenti.idPrimanota = PrimanotaDocumenti.idPrimanota) INNER JOIN CliFor ON "
                          "PrimanotaDocumenti.idCliFor = CliFor.idCliFor"),
              1);
    // Entries whose invoice or accompanying invoice is missing.
    EXPECT_GE(db.Count("SELECT COUNT(*) FROM PrimanotaDocumenti p LEFT JOIN TestataFatture t ON p.idDocumento = "
                       "t.idDocumento WHERE p.CreatoDa = 'F_' AND t.idDocumento IS NULL"),
              1);
    // CreatoDa tells which header table idDocumento points into, 'F_' for TestataFatture and 'FA'
    // for TestataFattAcc, so each kind is joined to its own table.
    EXPECT_GE(db.Count("SELECT COUNT(*) FROM PrimanotaDocumenti p LEFT JOIN TestataFattAcc t ON p.idDocumento = "
                       "t.idDocumento WHERE p.CreatoDa = 'FA' AND t.idDocumento IS NULL"),
              1);
    // References from one document to another name documents that are carried over.
    for (const char *sql : {"SELECT COUNT(*) FROM TestataBolle b WHERE b.idFattura IS NOT NULL AND NOT EXISTS (SELECT "
                            "* FROM TestataFatture f "
                            "INNER JOIN CliFor c ON f.idCliFor = c.idCliFor WHERE f.idDocumento = b.idFattura)",
                            "SELECT COUNT(*) FROM TestataBolle b WHERE b.idFattAcc IS NOT NULL AND NOT EXISTS (SELECT "
                            "* FROM TestataFattAcc f "
                            "INNER JOIN CliFor c ON f.idCliFor = c.idCliFor WHERE f.idDocumento = b.idFattAcc)",
                            "SELECT COUNT(*) FROM TestataOrdCli o WHERE o.idFattura IS NOT NULL AND NOT EXISTS (SELECT "
                            "* FROM TestataFatture f "
                            "INNER JOIN CliFor c ON f.idCliFor = c.idCliFor WHERE f.idDocumento = o.idFattura)"})
        EXPECT_EQ(db.Count(sql), 0) << sql;
    // Without any reference the zero counts above would hold trivially; this shows that there are
    // some to check.
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM TestataBolle WHERE idFattura IS NOT NULL"), 0);
    // References to a payment condition that does not exist.
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE idCondPag NOT IN (SELECT idCondPag FROM CondPag)"), 0);

    // The four print-layout rows the exporter leaves out, once each.
    EXPECT_EQ(
        db.Count("SELECT COUNT(*) FROM StampaPersonalizzata WHERE (TipoDocumento = 'B_' AND TestataRighe = 'R' AND "
                 "NumeroOrdine = 300) OR (TipoDocumento = 'B_' AND TestataRighe = 'T' AND NumeroOrdine = 2100) OR "
                 "(TipoDocumento = 'FA' AND TestataRighe = 'R' AND NumeroOrdine = 150) OR (TipoDocumento = 'FA' AND "
                 "TestataRighe = 'T' AND NumeroOrdine = 5400)"),
        4);

    // Texts and memos as real archives hold them.
    EXPECT_GT(db.Count("SELECT MAX(LENGTH(Note)) FROM CliFor"), 65536);
    EXPECT_GT(db.Count("SELECT MAX(LENGTH(Note)) FROM Magazzino"), 65536);
    // char(13, 10) builds the two-character string CR LF, so a lone line feed does not match.
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE Note LIKE '%' || char(13, 10) || '%'"), 0);
    // Empty text and null are different values in SQLite, and the archive must contain both for
    // their handling to be exercised.
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE Note = ''"), 0);
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE Note IS NULL"), 0);
    EXPECT_GT(
        db.Count("SELECT COUNT(*) FROM Magazzino WHERE Note2Descr LIKE '%' || char(9) || '%' || char(13, 10) || '%'"),
        0);
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE RagioneSociale2 = ''"), 0);
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE RagioneSociale2 IS NULL"), 0);
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE Citta LIKE '%ì%' OR Citta LIKE '%ù%' OR Citta LIKE '%ò%'"),
              0);
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE RagioneSociale1 LIKE '%Ł%'"), 0); // outside Windows-1252
    // Inside the SQL literal a doubled quote stands for one apostrophe, so the pattern looks for
    // names such as L'Aquila.
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM CliFor WHERE RagioneSociale1 LIKE '%''%' OR Citta LIKE '%''%'"), 0);
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM StampaPersonalizzata WHERE Descrizione LIKE '%€%'"), 0);
    // Dates with and without a time of day; currency with four decimals.
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM TestataFatture WHERE Data <> CAST(Data AS INTEGER)"), 0);
    // Dates are day numbers with the time as the fraction: 45000.25 is six in the morning and
    // differs from its integer cast, while 45000 has no time of day.
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM TestataFatture WHERE UltimaModifica <> CAST(UltimaModifica AS INTEGER)"),
              0);
    // In ten-thousandths the remainder by 100 holds the third and fourth decimals: 12.3456 is
    // 123456 and leaves 56, while 12.34 is 123400 and leaves 0.
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM Magazzino WHERE PrezzoListino % 100 <> 0"), 0);
}

TEST(VelmoGenerator, EachPlantingSwitchTripsItsCheckAlone) {
    // One switch and the results expected with it. `probe` is true when NoteInBolla exists; the
    // other fields are what the check functions return.
    struct Case {
        const char *name;
        void (*plant)(velmo::Planting &);
        bool probe, departments;
        long duplicates, withoutDestination;
    };
    // Each case departs from the baseline true, false, 0, 0 in one field only, so a switch that
    // disturbs another check fails too.
    const Case cases[] = {
        {"outdated", [](velmo::Planting &p) { p.outdatedArchive = true; }, false, false, 0, 0},
        {"duplicate supplier", [](velmo::Planting &p) { p.duplicateSupplier = true; }, true, false, 1, 0},
        {"fattacc without destination", [](velmo::Planting &p) { p.fattAccWithoutDestination = true; }, true, false, 0,
         2},
        {"reparto", [](velmo::Planting &p) { p.repartoInCollocazione = true; }, true, true, 0, 0},
    };
    jettest::TempFolder dir;
    for (const Case &c : cases) {
        velmo::Options options = Small();
        c.plant(options.planting);
        // The cases share one path. The Db of the previous pass is local to the loop body and so
        // already closed, and rows left over from an earlier case would upset the counts below.
        const velmo::Plan plan = velmo::GenerateSqlite(options, dir.File("p.sqlite"));
        Db db(dir.File("p.sqlite"));
        EXPECT_EQ(ProbeNoteInBolla(db), c.probe) << c.name;
        EXPECT_EQ(DuplicateSuppliers(db), c.duplicates) << c.name;
        EXPECT_EQ(FattAccWithoutDestination(db), c.withoutDestination) << c.name;
        EXPECT_EQ(LocationsHoldDepartments(db), c.departments) << c.name;
        // The plan has to account for the planted duplicate, so its row count must still match the
        // table when that switch is set.
        EXPECT_EQ(db.Count("SELECT COUNT(*) FROM LinkMagazzinoFornitori"), plan.rows.at("LinkMagazzinoFornitori"))
            << c.name;
    }
}

} // namespace
