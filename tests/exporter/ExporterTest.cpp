// The run over an archive in memory: sections, special rules, progress,
// checks, the question and the error path.
#include "exporter/Exporter.h"
#include "FakeArchive.h"
#include "TestSupport.h"
#include "exporter/ExportError.h"
#include "exporter/InterchangeFile.h"
#include "exporter/Messages.h"
#include "exporter/ValueWriter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using archive::Value;
using testsupport::TempDir;
using travaso::ExportCallbacks;
using travaso::Exporter;

using Row = std::vector<Value>;

// Puts rows, given in the section's value order, behind the section's query.
void SetSection(fake::Database &db, const std::string &name, std::vector<Row> rows) {
    // On an unknown name the ASSERT leaves this helper alone and the calling test goes on, with
    // the failure recorded.
    const auto *s = travaso::FindSection(name);
    ASSERT_NE(s, nullptr) << name;
    const std::string query = travaso::SectionQuery(*s);
    // The entry made by EmptyVelmoArchive is reused because it already holds the column names,
    // which the fake recordset needs to find a field. Just the rows are replaced, so a second call
    // for the same section discards the rows of the first.
    fake::Table &t = db.queries[query];
    t.rows.clear();
    for (auto &r : rows) {
        // Pads a short row with null values, so that every column of the section has a value to
        // index; a longer row is cut.
        r.resize(s->valueCount);
        t.rows.push_back(std::move(r));
    }
}

// A row of `n` nulls with the given values at 1-based positions.
Row RowOf(size_t n, std::initializer_list<std::pair<size_t, Value>> values) {
    // A default-built Value is null, so positions not listed stay null. Position 1 lands in r[0];
    // a position must lie between 1 and n, as the index is not checked.
    Row r(n);
    for (const auto &[pos, v] : values) r[pos - 1] = v;
    return r;
}

// Cuts at CR LF pairs, so a single CR or LF would stay inside its line. "a\r\n\r\n" gives "a" and
// an empty line, with start ending at 5, the size of the text.
std::vector<std::string> SplitLines(const std::string &bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
        lines.push_back(bytes.substr(start, p - start));
    // Holds when the bytes end with CR LF, or when there are none; an unfinished last line would
    // otherwise be dropped without notice.
    EXPECT_EQ(start, bytes.size()) << "text after the last CR LF";
    return lines;
}

// Exports the named sections, in order, and returns the file's lines.
std::vector<std::string> Export(fake::Database &db, std::initializer_list<const char *> sections,
                                Exporter *exporter = nullptr) {
    TempDir dir;
    // A caller passes its own Exporter when it wants to look at the exporter's state after the
    // run, as the layout test does with RecordsDone.
    Exporter own(db, {});
    Exporter &e = exporter ? *exporter : own;
    {
        travaso::InterchangeFile file(dir.File("x.txt"));
        // The sections are written without the file's header, so in the returned lines index 0 is
        // the first section's name, index 1 its record count and index 2 its first value. The
        // tests' line arithmetic rests on this. The names must be known sections, as the found
        // pointer is dereferenced at once.
        for (const char *name : sections) e.ExportSection(*travaso::FindSection(name), file);
        file.Commit();
    }
    return SplitLines(testsupport::ReadBytes(dir.File("x.txt")));
}

TEST(Exporter, EmptyArchiveGivesHeaderAndEmptySections) {
    auto db = fake::Database::EmptyVelmoArchive();
    TempDir dir;
    const std::string out = dir.File("out.txt");
    // The callback hands the archive over by moving it, so db is null after the run and must not
    // be used again.
    ASSERT_EQ(travaso::RunExport([&] { return std::move(db); }, out, {}), travaso::RunOutcome::Written);
    // The header is the total number of records and the flag of the department question; then
    // comes a name and a count for each section. Numbers are written with a blank on both sides.
    std::string expected = " 0 \r\nF\r\n";
    for (size_t i = 0; i < travaso::kSectionCount; ++i)
        expected += std::string(travaso::kSections[i].name) + "\r\n 0 \r\n";
    EXPECT_EQ(testsupport::ReadBytes(out), expected);
}

TEST(Exporter, PaymentConditionsWithoutLimitAndExportedIdsOnly) {
    auto db = fake::Database::EmptyVelmoArchive();
    std::vector<Row> conditions;
    for (int id = 1; id <= 1500; ++id) conditions.push_back(RowOf(15, {{1, fake::Long(id)}}));
    // An id beyond the 16-bit range, placed after 1500 others, shows that neither the number of
    // conditions nor the size of an id is limited.
    conditions.push_back(RowOf(15, {{1, fake::Long(70000)}, {2, fake::Text("oltre 16 bit")}}));
    SetSection(*db, "CondPag", conditions);
    SetSection(
        *db, "CliFor",
        {RowOf(41, {{1, fake::Long(1)}, {19, fake::Long(7)}}), RowOf(41, {{1, fake::Long(2)}, {19, fake::Long(70000)}}),
         RowOf(41, {{1, fake::Long(3)}, {19, fake::Long(1501)}}), RowOf(41, {{1, fake::Long(4)}, {19, fake::Null()}})});
    const auto lines = Export(*db, {"CondPag", "CliFor"});
    // CliFor begins after CondPag's name and count and its 1501 records of 15 lines: 2 + 22515 =
    // 22517.
    const size_t cliFor = 2 + 1501 * 15;
    ASSERT_EQ(lines[1], " 1501 ");
    EXPECT_EQ(lines[2 + 1500 * 15], "70000");
    ASSERT_EQ(lines[cliFor], "CliFor");
    ASSERT_EQ(lines[cliFor + 1], " 4 ");
    // 41 values and the memo terminator per record; idCondPag is line 19 + 1.
    auto idCondPag = [&](int record) { return lines[cliFor + 2 + record * 42 + 19]; };
    EXPECT_EQ(idCondPag(0), "7");
    EXPECT_EQ(idCondPag(1), "70000");
    // No condition with id 1501 was exported, so the reference is written as an empty line, the
    // same as the null in the next record.
    EXPECT_EQ(idCondPag(2), "");
    EXPECT_EQ(idCondPag(3), "");
    // The terminator at offset 17 follows the memo in position 17. It pushes the later values down
    // by one line, which is why position 19 is found at offset 19 and not 18.
    EXPECT_EQ(lines[cliFor + 2 + 17], travaso::kMemoTerminator);
    EXPECT_EQ(lines.size(), cliFor + 2 + 4 * 42);
}

TEST(Exporter, MemoKeepsLineBreaksTextLosesThem) {
    auto db = fake::Database::EmptyVelmoArchive();
    SetSection(*db, "Magazzino",
               {RowOf(21, {{2, fake::Text("A\r\nB")}, {16, fake::Memo("riga uno\r\nriga due")}, {6, fake::Dbl(-0.25)}}),
                RowOf(21, {{2, fake::Text("C")}})});
    const auto lines = Export(*db, {"Magazzino"});
    // The two leading lines, then 21 values and a memo terminator for each record, and one more
    // line for the break inside the first memo: 47.
    ASSERT_EQ(lines.size(), 2u + 22 + 22 + 1); // the first memo spans two lines
    // The line break is taken out of a Text value, because one value must fill one line here; a
    // memo may span lines since its terminator marks the end.
    EXPECT_EQ(lines[3], "AB");
    // A fraction is written without the zero before the point.
    EXPECT_EQ(lines[7], "-.25");
    EXPECT_EQ(lines[17], "riga uno");
    EXPECT_EQ(lines[18], "riga due");
    EXPECT_EQ(lines[19], travaso::kMemoTerminator);
    EXPECT_EQ(lines[26], "C");
    EXPECT_EQ(lines[2 + 23 + 15], "");                       // null memo: an empty line
    EXPECT_EQ(lines[2 + 23 + 16], travaso::kMemoTerminator); // then the terminator
}

TEST(Exporter, LayoutRowsLeftOutAndCountMatchesRecords) {
    auto db = fake::Database::EmptyVelmoArchive();
    auto layout = [](const char *tipo, const char *tr, Value n) {
        return RowOf(15, {{1, fake::Text(tipo)}, {2, fake::Text(tr)}, {3, n}});
    };
    // Four of these ten rows are left out: B_/R/300, B_/T/2100, FA/R/150 and FA/T/5400. The others
    // differ from them in a single respect, such as 301 for 300, "b_" for "B_", a null number, or
    // F_ with the number that belongs to FA, and must be kept. The comparison therefore has to be
    // exact, letter case included.
    std::vector<Row> rows = {layout("B_", "R", fake::Long(300)), layout("B_", "T", fake::Long(2100)),
                             layout("FA", "R", fake::Long(150)), layout("FA", "T", fake::Long(5400)),
                             layout("B_", "R", fake::Long(301)), layout("b_", "R", fake::Long(300)),
                             layout("FA", "T", fake::Null()),    layout("F_", "T", fake::Long(5400)),
                             layout("FA", "R", fake::Long(1)),   layout("B_", "T", fake::Long(1))};
    SetSection(*db, "StampaPersonalizzata", rows);
    auto lines = Export(*db, {"StampaPersonalizzata"});
    EXPECT_EQ(lines[1], " 6 ");
    EXPECT_EQ(lines.size(), 2u + 6 * 15);
    // The third value of the first record written is 301, from the fifth row, as the four rows
    // before it were skipped.
    EXPECT_EQ(lines[2 + 2], "301");
    EXPECT_EQ(lines[2 + 15 + 0], "b_");

    // An archive without one of the four rows: the count still matches.
    rows.erase(rows.begin());
    // Nine rows remain, of which three are left out, so the count is again 6. Subtracting a fixed
    // four from the number of rows would give 5 and fail here.
    SetSection(*db, "StampaPersonalizzata", rows);
    Exporter e(*db, {});
    lines = Export(*db, {"StampaPersonalizzata"}, &e);
    EXPECT_EQ(lines[1], " 6 ");
    EXPECT_EQ(lines.size(), 2u + 6 * 15);
    EXPECT_EQ(e.RecordsDone(), 9) << "progress counts every row, written or not";
}

TEST(Exporter, OriginOfEntriesWithMissingInvoices) {
    auto db = fake::Database::EmptyVelmoArchive();
    // Invoice 1 exists in TestataFatture alone and invoice 5 in TestataFattAcc alone. An entry
    // that points to the wrong one of the two tables can thus be told from one that is found.
    db->tables["TestataFatture"] = fake::Table{{"idDocumento"}, {{fake::Long(1)}}};
    db->tables["TestataFattAcc"] = fake::Table{{"idDocumento"}, {{fake::Long(5)}}};
    auto entry = [](int id, Value doc, const char *origin) {
        return RowOf(16, {{1, fake::Long(id)}, {2, doc}, {3, fake::Text(origin)}});
    };
    // An F_ entry is looked up in TestataFatture and an FA entry in TestataFattAcc. When the
    // document is missing or null, its id becomes an empty line and the origin P_. Entry 4 shows
    // that the tables are not mixed: id 1 exists, but not for FA. Entries 6 and 7 have other
    // origins and keep id 99 although no such invoice exists.
    SetSection(*db, "PrimanotaDocumenti",
               {entry(1, fake::Long(1), "F_"), entry(2, fake::Long(99), "F_"), entry(3, fake::Long(5), "FA"),
                entry(4, fake::Long(1), "FA"), entry(5, fake::Null(), "F_"), entry(6, fake::Long(99), "P_"),
                entry(7, fake::Long(99), "B_")});
    const auto lines = Export(*db, {"PrimanotaDocumenti"});
    ASSERT_EQ(lines[1], " 7 ");
    const std::pair<const char *, const char *> expected[] = {{"1", "F_"}, {"", "P_"},   {"5", "FA"}, {"", "P_"},
                                                              {"", "P_"},  {"99", "P_"}, {"99", "B_"}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const size_t at = 2 + i * 17; // 16 values and the memo terminator
        EXPECT_EQ(lines[at], std::to_string(i + 1));
        EXPECT_EQ(lines[at + 1], expected[i].first) << "entry " << i + 1;
        EXPECT_EQ(lines[at + 2], expected[i].second) << "entry " << i + 1;
    }
}

TEST(Exporter, NullOriginGoesToTheErrorPath) {
    auto db = fake::Database::EmptyVelmoArchive();
    // Position 3, the origin, stays null. A null document id is turned into P_ in the test above,
    // but a null origin has no such replacement and ends the export.
    SetSection(*db, "PrimanotaDocumenti", {RowOf(16, {{1, fake::Long(1)}})});
    EXPECT_THROW(Export(*db, {"PrimanotaDocumenti"}), travaso::ExportError);
}

TEST(Exporter, AValueOfAnotherTypeThanItsKindNamesTableAndColumn) {
    struct Case {
        const char *section;
        size_t position;
        Value value;
        const char *column;
    } cases[] = {
        {"CondPag", 1, fake::Text("1"), "idCondPag"},    // an id that is a text
        {"CondPag", 4, fake::Long(1), "FineMese1"},      // a flag that is a number
        {"TabellaIVA", 3, fake::Text("22"), "Aliquota"}, // a rate that is a text
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        auto db = fake::Database::EmptyVelmoArchive();
        // The rest of the row is null, so the wrongly typed value is the one thing that can raise
        // the type error.
        SetSection(*db, c.section, {RowOf(travaso::FindSection(c.section)->valueCount, {{c.position, c.value}})});
        // A try block instead of EXPECT_THROW, because the number and the text of the exception
        // are checked too. The text has to name both places, for instance "colonna Aliquota della
        // tabella TabellaIVA".
        try {
            Export(*db, {c.section});
            ADD_FAILURE() << "no error";
        } catch (const travaso::ExportError &e) {
            EXPECT_EQ(e.Number(), travaso::kErrTypeMismatch);
            EXPECT_NE(std::string(e.what()).find(std::string("colonna ") + c.column + " della tabella " + c.section),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(Exporter, ProgressEveryHundredRecordsWithTotal) {
    auto db = fake::Database::EmptyVelmoArchive();
    std::vector<Row> rows(250, RowOf(2, {{1, fake::Long(1)}}));
    SetSection(*db, "TabellaAspettoBeni", rows);
    // The total comes from the counted tables, not from the section queries, so the fake archive
    // needs these rows a second time. The 7 rows of CliFor have no counterpart in its query: the
    // total is 257 while 250 records are written.
    db->tables["TabellaAspettoBeni"].rows.assign(250, {fake::Long(1)});
    db->tables["CliFor"].rows.assign(7, {fake::Long(1)});
    std::vector<std::pair<long, long>> steps;
    ExportCallbacks cb;
    cb.progress = [&](long done, long total) { steps.emplace_back(done, total); };
    TempDir dir;
    ASSERT_EQ(travaso::RunExport([&] { return std::move(db); }, dir.File("o.txt"), cb), travaso::RunOutcome::Written);
    // Steps come at full hundreds, so the last 50 records bring no call and the final step stays
    // below the total.
    const std::vector<std::pair<long, long>> expected = {{100, 257}, {200, 257}};
    EXPECT_EQ(steps, expected);
    // " 257 " and CR LF make 7 bytes, the whole first line of the header.
    EXPECT_EQ(testsupport::ReadBytes(dir.File("o.txt")).substr(0, 7), " 257 \r\n");
}

// --- checks -------------------------------------------------------------

struct CheckRun {
    std::vector<std::string> errors;
    int questions = 0;
    bool answer = false;
    // The callbacks hold a pointer to this object, so it must outlive the run that uses them and
    // must not be copied or moved in between.
    ExportCallbacks Callbacks() {
        ExportCallbacks cb;
        cb.showError = [this](const std::string &t) { errors.push_back(t); };
        cb.askQuestion = [this](const std::string &t) {
            ++questions;
            EXPECT_EQ(t, travaso::text::kCollocazioneQuestion);
            return answer;
        };
        return cb;
    }
};

// The text serves as a key of the fake archive's query map, so it must match the exporter's query
// letter for letter. With a differing text operator[] would add a new entry, and the rows planted
// there would never be read.
const char *kDuplicates = "select CodiceArticolo, idCliFor, count(CodiceArticolo) from LinkMagazzinoFornitori group "
                          "by CodiceArticolo, idCliFor having count(CodiceArticolo) > 1";
const char *kNoDestination = "select TestataFattAcc.* from TestataFattAcc left join CliFor on "
                             "TestataFattAcc.idDestinazione = CliFor.idCliFor where CliFor.idCliFor is null";

TEST(Checks, EachFailureShowsItsListAndLeavesNoFile) {
    struct Case {
        const char *what;
        std::function<void(fake::Database &)> plant;
        std::string message;
    };
    const Case cases[] = {
        {"outdated archive",
         [](fake::Database &db) { db.queries.erase("SELECT NoteInBolla FROM CliFor WHERE idCliFor = -1"); },
         travaso::text::kArchiveOutdated},
        {"duplicate suppliers",
         [](fake::Database &db) {
             // The list has one line per row found: ART1 appears twice because the duplicates are
             // grouped by supplier too, and a null code gives an empty line.
             db.queries[kDuplicates].rows = {{fake::Text("ART1"), fake::Long(3)},
                                             {fake::Null(), fake::Long(4)},
                                             {fake::Text("ART1"), fake::Long(5)}};
         },
         std::string(travaso::text::kDuplicateSuppliersHead) + "ART1\r\n\r\nART1\r\n"},
        {"accompanying invoices without destination",
         [](fake::Database &db) {
             // A date at midnight is written without its time, so the first line ends after
             // 09/01/2024 while the second goes on with 10:30:00.
             db.queries[kNoDestination].rows = {{fake::Long(12), fake::Date(2024, 1, 9)},
                                                {fake::Long(13), fake::Date(2024, 2, 1, 10, 30, 0)}};
         },
         std::string(travaso::text::kFattAccDestinationsHead) +
             "Fatt. acc. n. 12 del 09/01/2024\r\nFatt. acc. n. 13 del 01/02/2024 10:30:00\r\n"},
    };
    for (const auto &c : cases) {
        auto owned = fake::Database::EmptyVelmoArchive();
        c.plant(*owned);
        // A second owner of the log, taken before the archive is moved into the run, so that it
        // can still be read when the archive is gone.
        const auto log = owned->log;
        TempDir dir;
        const std::string out = dir.File("out.txt");
        // A file already at the output path shows that a failed check neither replaces nor removes
        // it.
        std::ofstream(out) << "a file from an earlier run";
        CheckRun run;
        EXPECT_EQ(travaso::RunExport([&] { return std::move(owned); }, out, run.Callbacks()),
                  travaso::RunOutcome::CheckFailed)
            << c.what;
        ASSERT_EQ(run.errors.size(), 1u) << c.what;
        EXPECT_EQ(run.errors[0], c.message) << c.what;
        EXPECT_TRUE(log->closed) << c.what;
        EXPECT_EQ(run.questions, 0) << c.what;
        for (const auto &q : log->opened) EXPECT_NE(q, "SELECT * FROM TabellaAspettoBeni") << c.what;
        EXPECT_EQ(testsupport::ReadBytes(out), "a file from an earlier run") << "a check writes nothing: " << c.what;
    }
}

TEST(Checks, OutdatedArchiveStopsBeforeTheOtherChecks) {
    auto db = fake::Database::EmptyVelmoArchive();
    db->queries.erase("SELECT NoteInBolla FROM CliFor WHERE idCliFor = -1");
    db->queries[kDuplicates].rows = {{fake::Text("X"), fake::Long(1)}};
    CheckRun run;
    Exporter e(*db, run.Callbacks());
    EXPECT_FALSE(e.RunChecks());
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0], travaso::text::kArchiveOutdated);
    // The probe is logged although it fails, because the fake archive records an open before it
    // looks up the query. Comparing the whole list shows that the planted duplicates were not even
    // asked for.
    EXPECT_EQ(db->log->opened, std::vector<std::string>{"SELECT NoteInBolla FROM CliFor WHERE idCliFor = -1"});
}

TEST(Checks, NullInvoiceNumberIsAnErrorNotACheckFailure) {
    auto db = fake::Database::EmptyVelmoArchive();
    db->queries[kNoDestination].rows = {{fake::Null(), fake::Date(2024, 1, 9)}};
    CheckRun run;
    Exporter e(*db, run.Callbacks());
    // A null number cannot go into the list of invoices, so the check throws instead of calling
    // showError and returning false.
    EXPECT_THROW(e.CheckFattAccDestinations(), travaso::ExportError);
    EXPECT_TRUE(run.errors.empty());
}

TEST(Checks, LocationsThatLookLikeDepartments) {
    // What counts is the number at the start, not the whole text: "1A" gives 1 and holds, "0A"
    // gives 0 and does not. Blanks around the digit and a leading zero do no harm, while ".5",
    // "-1" and "123" fall outside the accepted range. "1E" must be read as 1, not as an unfinished
    // exponent.
    const std::pair<const char *, bool> cases[] = {
        {"3", true},   {"12", true}, {"05", true},  {"0", false},  {"A", false}, {"A1", false}, {"123", false},
        {"", false},   {"1A", true}, {"0A", false}, {" 5", true},  {"5 ", true}, {".5", false}, {"2.", true},
        {"-1", false}, {"è", false}, {"9è", true},  {"00", false}, {"1E", true}, {"99", true},
    };
    for (const auto &[location, holds] : cases)
        EXPECT_EQ(travaso::LocationLooksLikeReparto(location), holds) << "[" << location << "]";
    EXPECT_EQ(travaso::LeadingNumber("2.5"), 2.5);
    // Blanks between digits are skipped too, so " 1 2" reads as 12.
    EXPECT_EQ(travaso::LeadingNumber(" 1 2"), 12);
}

TEST(Checks, QuestionOnlyWhenTheDataConditionHolds) {
    struct Case {
        std::vector<Value> locations;
        bool answer;
        int questions;
        const char *flagLine;
    };
    // The first two rows answer yes, yet the flag must be "F", as no location looks like a
    // department and the question is not put. In the third row one matching location among others
    // is enough; the last shows that a "no" gives "F" as well.
    const Case cases[] = {
        {{}, true, 0, "F"},
        {{fake::Null(), fake::Text("A1"), fake::Text("123"), fake::Text("0")}, true, 0, "F"},
        {{fake::Text("A1"), fake::Text("3")}, true, 1, "T"},
        {{fake::Text("12")}, false, 1, "F"},
    };
    for (const auto &c : cases) {
        auto db = fake::Database::EmptyVelmoArchive();
        for (const auto &v : c.locations)
            db->queries["SELECT DISTINCT Collocazione FROM Magazzino"].rows.push_back({v});
        CheckRun run;
        run.answer = c.answer;
        TempDir dir;
        ASSERT_EQ(travaso::RunExport([&] { return std::move(db); }, dir.File("o.txt"), run.Callbacks()),
                  travaso::RunOutcome::Written);
        EXPECT_EQ(run.questions, c.questions);
        // The counted tables are empty, so the first line is " 0 " with CR LF, 5 bytes; the flag
        // and its line end are the 3 bytes after it.
        EXPECT_EQ(testsupport::ReadBytes(dir.File("o.txt")).substr(5, 3), std::string(c.flagLine) + "\r\n");
    }
    // An archive error while looking: no question, flag "F".
    auto db = fake::Database::EmptyVelmoArchive();
    db->queries.erase("SELECT DISTINCT Collocazione FROM Magazzino");
    CheckRun run;
    Exporter e(*db, run.Callbacks());
    EXPECT_FALSE(e.AskCollocazioneAsReparto());
    EXPECT_EQ(run.questions, 0);
}

// --- error path -----------------------------------------------------------

TEST(ErrorPath, ArchiveFailingMidRunLeavesNoFile) {
    // The archive breaks at several depths of the run; with 4, the fifth open is the first to
    // fail.
    for (int opens : {4, 20, 60, 73}) {
        auto db = fake::Database::EmptyVelmoArchive();
        db->failAfterOpens = opens;
        TempDir dir;
        const std::string out = dir.File("out.txt");
        std::ofstream(out) << "old";
        try {
            travaso::RunExport([&] { return std::move(db); }, out, {});
            FAIL() << "no error after " << opens << " opens";
        } catch (const archive::ArchiveError &e) {
            EXPECT_EQ(e.Number(), 3044);
        }
        // The directory must be empty: unlike a failed check, an error during the run also removes
        // the earlier file, and no temporary file may stay behind.
        EXPECT_EQ(testsupport::EntryCount(dir.Path()), 0u) << "after " << opens << " opens";
    }
}

TEST(ErrorPath, AStopFromTheWindowLeavesNoFile) {
    auto db = fake::Database::EmptyVelmoArchive();
    // More than 100 records are needed, because the first progress call, which throws, comes at
    // the hundredth. By then the section is partly written.
    SetSection(*db, "CliFor", std::vector<Row>(300, RowOf(41, {{1, fake::Long(1)}})));
    ExportCallbacks cb;
    cb.progress = [](long, long) { throw std::runtime_error("closed by the user"); };
    TempDir dir;
    EXPECT_THROW(travaso::RunExport([&] { return std::move(db); }, dir.File("o.txt"), cb), std::runtime_error);
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 0u);
}

TEST(ErrorPath, Message) {
    EXPECT_EQ(travaso::text::UnexpectedError(3044, "Percorso non valido."),
              "Si è verificato un errore imprevisto n. 3044 descrizione dell'errore:\n\nPercorso non valido.");
    // The minus sign takes the place of the blank that stands before a positive number: "n. 3044"
    // but "n.-5".
    EXPECT_EQ(travaso::text::UnexpectedError(-5, "x"),
              "Si è verificato un errore imprevisto n.-5 descrizione dell'errore:\n\nx");
    long number = 0;
    std::string description;
    // The exception is passed as a pointer, so no throw is needed here; number and description are
    // filled in by reference.
    travaso::text::DescribeError(std::make_exception_ptr(archive::ArchiveError(3024, "File non trovato")), number,
                                 description);
    EXPECT_EQ(number, 3024);
    EXPECT_EQ(description, "File non trovato");
}

} // namespace
