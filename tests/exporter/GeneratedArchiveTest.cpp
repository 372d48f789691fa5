// The exporter over Velmo archives read through the real archive reader:
// the golden file of a small fixed archive, and over generated archives every section against the
// archive's own tables, the checks, the department question and the error
// path, through the batch run where the user's view matters.
#include "GeneratedArchive.h"
#include "GoldenArchive.h"
#include "TestSupport.h"
#include "exporter/BatchRun.h"
#include "exporter/ExportError.h"
#include "exporter/Exporter.h"
#include "exporter/Messages.h"
#include "exporter/ProgressChannel.h"
#include "exporter/Sections.h"
#include "exporter/ValueWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

using testsupport::GenerateArchive;
using testsupport::GeneratedArchive;
using testsupport::TempDir;

// Reads an interchange file section by section, by the section tables, and
// returns the count line of each section. Any line out of place fails.
std::map<std::string, long> WalkInterchangeFile(const std::string &bytes, long *total = nullptr,
                                                std::string *flag = nullptr) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
        lines.push_back(bytes.substr(start, p - start));
    EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
    std::map<std::string, long> counts;
    size_t at = 0;
    auto next = [&]() -> const std::string & {
        static const std::string none;
        if (at >= lines.size()) {
            ADD_FAILURE() << "file ends early";
            return none;
        }
        return lines[at++];
    };
    auto number = [](const std::string &line) {
        EXPECT_TRUE(line.size() >= 3 && line.front() == ' ' && line.back() == ' ') << "[" << line << "]";
        return std::atol(line.c_str());
    };
    const long t = number(next());
    if (total) *total = t;
    const std::string f = next();
    EXPECT_TRUE(f == "T" || f == "F");
    if (flag) *flag = f;
    for (size_t s = 0; s < travaso::kSectionCount && at < lines.size(); ++s) {
        const auto &section = travaso::kSections[s];
        EXPECT_EQ(next(), section.name);
        const long count = number(next());
        counts[section.name] = count;
        for (long r = 0; r < count && at < lines.size(); ++r)
            for (size_t v = 0; v < section.valueCount; ++v) {
                const std::string &line = next();
                if (section.values[v].Genere != travaso::Kind::Memo) {
                    EXPECT_NE(line, travaso::kMemoTerminator) << section.name << " record " << r;
                    continue;
                }
                for (std::string l = line; l != travaso::kMemoTerminator && at <= lines.size(); l = next()) {
                }
            }
    }
    EXPECT_EQ(at, lines.size()) << "lines after the last section";
    return counts;
}

struct Observed {
    int questions = 0;
    std::vector<std::string> errors;
    travaso::ExportCallbacks Callbacks(bool answer = false) {
        travaso::ExportCallbacks cb;
        cb.showError = [this](const std::string &t) { errors.push_back(t); };
        cb.askQuestion = [this, answer](const std::string &) {
            ++questions;
            return answer;
        };
        return cb;
    }
};

travaso::RunOutcome Export(const GeneratedArchive &a, const std::string &out, const travaso::ExportCallbacks &cb) {
    return travaso::RunExport([&] { return archive::Database::Open(a.mdbPath); }, out, cb);
}

TEST(GeneratedArchive, GoldenFileOfASmallArchive) {
    TempDir dir;
    testsupport::WriteGoldenArchive(dir.Path());
    Observed run;
    const std::string out = dir.File("out.txt");
    ASSERT_EQ(travaso::RunExport([&] { return archive::Database::Open(dir.File("Quarvo.mdb")); }, out, run.Callbacks()),
              travaso::RunOutcome::Written);
    EXPECT_EQ(run.questions, 0);
    const std::string actual = testsupport::ReadBytes(out);
    const std::string goldenPath = std::string(EXPORTER_GOLDEN_DIR) + "/small-archive.txt";
    if (std::getenv("TRAVASO_UPDATE_GOLDEN")) std::ofstream(goldenPath, std::ios::binary) << actual;
    ASSERT_TRUE(testsupport::Exists(goldenPath)) << goldenPath;
    const std::string golden = testsupport::ReadBytes(goldenPath);
    if (actual != golden) {
        size_t line = 1, i = 0;
        for (; i < actual.size() && i < golden.size() && actual[i] == golden[i]; ++i) line += actual[i] == '\n';
        const std::string kept = std::filesystem::temp_directory_path() / "small-archive.actual.txt";
        std::ofstream(kept, std::ios::binary) << actual;
        FAIL() << "differs from " << goldenPath << " at line " << line << " (byte " << i << "); written " << kept;
    }
    WalkInterchangeFile(actual);
}

TEST(GeneratedArchive, EverySectionHoldsWhatItsQueryFinds) {
    TempDir dir;
    velmo::Options options;
    options.seed = 3;
    options.sizes = velmo::SizesForScale(1);
    const GeneratedArchive a = GenerateArchive(dir.Path(), options);
    Observed run;
    ASSERT_EQ(Export(a, dir.File("out.txt"), run.Callbacks()), travaso::RunOutcome::Written);
    const std::string bytes = testsupport::ReadBytes(dir.File("out.txt"));
    long total = 0;
    const auto counts = WalkInterchangeFile(bytes, &total);
    EXPECT_EQ(total, a.plan.TotalRecords());
    for (size_t s = 0; s < travaso::kSectionCount; ++s) {
        const auto &section = travaso::kSections[s];
        std::string sql = travaso::SectionQuery(section);
        if (auto p = sql.find("LEN("); p != std::string::npos) sql.replace(p, 4, "length(");
        long expected = std::stol(testsupport::QueryRows(a.sqlitePath, "SELECT COUNT(*) FROM (" + sql + ")")[0][0]);
        if (section.special == travaso::Special::SkipLayoutRows) expected -= 4;
        EXPECT_EQ(counts.at(section.name), expected) << section.name;
        EXPECT_GT(expected, 0) << section.name << ": the generated archive should fill every section";
    }
    EXPECT_NE(bytes.find('\x80'), std::string::npos) << "the euro sign as byte 0x80";
    EXPECT_EQ(bytes.find("\xE2\x82\xAC"), std::string::npos) << "no UTF-8 left in the file";
}

// The archive's reading is reported before the file is written: the rows
// read, at least every thousand, of the total that the table definitions
// count, reached at the end. The observer prints while a table is read, as
// the batch mode does, and that is neither captured nor taken for the
// archive library's complaint.
TEST(GeneratedArchive, ReadingIsReportedWithItsTotal) {
    TempDir dir;
    velmo::Options options;
    options.seed = 3;
    options.sizes = velmo::SizesForScale(2);
    const GeneratedArchive a = GenerateArchive(dir.Path(), options);
    std::vector<std::pair<long, long>> reads;
    size_t readsBeforeWriting = 0;
    Observed run;
    travaso::ExportCallbacks cb = run.Callbacks();
    cb.reading = [&](long rows, long total) {
        reads.emplace_back(rows, total);
        if (reads.size() == 1) std::fprintf(stderr, "first progress line: %ld of %ld read\n", rows, total);
    };
    cb.progress = [&](long, long) {
        if (!readsBeforeWriting) readsBeforeWriting = reads.size();
    };
    ASSERT_EQ(Export(a, dir.File("out.txt"), cb), travaso::RunOutcome::Written);

    ASSERT_GT(a.plan.TotalRecords(), 3000);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(readsBeforeWriting, reads.size()) << "a table read while the file is written";
    long previous = 0;
    for (const auto &[rows, total] : reads) {
        EXPECT_EQ(total, a.plan.TotalRecords());
        EXPECT_GT(rows, previous);
        EXPECT_LE(rows - previous, 1000);
        previous = rows;
    }
    EXPECT_EQ(reads.back().first, a.plan.TotalRecords());
}

// The window stops the run from the reading's callback when the user closes
// it: the stop ends the run wherever the reading is (the first table is read
// by the first check, which must not take the stop for an outdated archive),
// and no file is left.
TEST(GeneratedArchive, AStopWhileTheArchiveIsReadEndsTheRun) {
    struct Stop : std::runtime_error {
        Stop() : std::runtime_error("closed by the user") {}
    };
    TempDir dir;
    const GeneratedArchive a = GenerateArchive(dir.Path(), testsupport::SmallArchiveOptions());
    for (int stopAt : {1, 2, 5, 20}) {
        Observed run;
        travaso::ExportCallbacks cb = run.Callbacks();
        int calls = 0;
        cb.reading = [&](long, long) {
            if (++calls == stopAt) throw Stop();
        };
        EXPECT_THROW(Export(a, dir.File("out.txt"), cb), Stop) << "stop at call " << stopAt;
        EXPECT_TRUE(run.errors.empty()) << run.errors.front();
        EXPECT_FALSE(testsupport::Exists(dir.File("out.txt")));
    }
}

// Runs the batch export of a folder; returns the exit code, the messages in `err`.
int Batch(const std::string &folder, const std::string &out, std::optional<bool> reparto, std::string &err) {
    travaso::BatchOptions o;
    o.folder = folder;
    o.outputPath = out;
    o.reparto = reparto;
    std::ostringstream stream;
    std::ostringstream progress;
    const int code = travaso::RunBatch(o, "", progress, stream);
    err = stream.str();
    return code;
}

TEST(GeneratedArchive, ChecksStopWithTheirListAndLeaveNoFile) {
    struct Case {
        const char *what;
        void (*plant)(velmo::Planting &);
        std::string head;
        // The list the message must end with, from the archive's SQLite copy.
        std::string (*list)(const GeneratedArchive &);
    };
    const Case cases[] = {
        {"outdated", [](velmo::Planting &p) { p.outdatedArchive = true; }, travaso::text::kArchiveOutdated,
         [](const GeneratedArchive &) { return std::string(); }},
        {"duplicate supplier", [](velmo::Planting &p) { p.duplicateSupplier = true; },
         travaso::text::kDuplicateSuppliersHead,
         [](const GeneratedArchive &a) {
             std::string list;
             for (const auto &row : testsupport::QueryRows(
                      a.sqlitePath, "SELECT CodiceArticolo FROM LinkMagazzinoFornitori GROUP BY CodiceArticolo, "
                                    "idCliFor HAVING COUNT(CodiceArticolo) > 1"))
                 list += row[0] + "\n";
             return list;
         }},
        {"accompanying invoices without destination", [](velmo::Planting &p) { p.fattAccWithoutDestination = true; },
         travaso::text::kFattAccDestinationsHead,
         [](const GeneratedArchive &a) {
             std::string list;
             for (const auto &row : testsupport::QueryRows(
                      a.sqlitePath, "SELECT t.Numero, t.Data FROM TestataFattAcc t LEFT JOIN CliFor c ON "
                                    "t.idDestinazione = c.idCliFor WHERE c.idCliFor IS NULL")) {
                 archive::Value date;
                 date.isNull = false;
                 date.type = jet::JetType::DateTime;
                 date.real = std::stod(row[1]);
                 list += "Fatt. acc. n. " + row[0] + " del " + travaso::ValueAsText(date, "Data") + "\n";
             }
             return list;
         }},
    };
    for (const auto &c : cases) {
        TempDir dir;
        velmo::Options options = testsupport::SmallArchiveOptions();
        c.plant(options.planting);
        const GeneratedArchive a = GenerateArchive(dir.Path(), options);
        const std::string list = c.list(a);
        if (c.head != travaso::text::kArchiveOutdated) {
            EXPECT_FALSE(list.empty()) << c.what << ": nothing planted";
        }
        const size_t before = testsupport::EntryCount(dir.Path());
        std::ofstream(dir.File("out.txt")) << "left by an earlier run";
        std::string err;
        EXPECT_EQ(Batch(dir.Path(), dir.File("out.txt"), false, err), travaso::kBatchStopped) << c.what;
        std::string head = c.head;
        for (size_t p; (p = head.find("\r\n")) != std::string::npos;) head.erase(p, 1);
        EXPECT_EQ(err, head + list + "\n") << c.what;
        EXPECT_FALSE(testsupport::Exists(dir.File("out.txt"))) << c.what;
        EXPECT_EQ(testsupport::EntryCount(dir.Path()), before) << c.what;
    }
}

TEST(GeneratedArchive, DepartmentQuestionAndItsOption) {
    TempDir dir;
    velmo::Options options = testsupport::SmallArchiveOptions();
    options.planting.repartoInCollocazione = true;
    const GeneratedArchive a = GenerateArchive(dir.Path(), options);
    const std::string out = dir.File("out.txt");
    std::string err;
    EXPECT_EQ(Batch(dir.Path(), out, std::nullopt, err), travaso::kBatchStopped);
    EXPECT_NE(err.find("--reparto"), std::string::npos) << err;
    EXPECT_FALSE(testsupport::Exists(out));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 2u) << "only the archive and its SQLite copy";

    for (const auto &[answer, flag] : {std::pair<bool, const char *>{true, "T"}, {false, "F"}}) {
        EXPECT_EQ(Batch(dir.Path(), out, answer, err), travaso::kBatchWritten) << err;
        std::string line2;
        WalkInterchangeFile(testsupport::ReadBytes(out), nullptr, &line2);
        EXPECT_EQ(line2, flag);
    }
    Observed run;
    ASSERT_EQ(Export(a, out, run.Callbacks(true)), travaso::RunOutcome::Written);
    EXPECT_EQ(run.questions, 1);
}

// The lines for the program that started the export: the reading's steps,
// then the writing's, each "stage done total" with the counts going up, and
// the writing told up to its last hundred records.
TEST(GeneratedArchive, ProgressChannelTellsTheReadingThenTheWriting) {
    TempDir dir;
    GenerateArchive(dir.Path(), testsupport::SmallArchiveOptions());
    const std::string lines = dir.File("avanzamento.txt");
    const int fd = ::open(lines.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    travaso::OpenProgressChannel(fd);
    std::string err;
    const int code = Batch(dir.Path(), dir.File("out.txt"), false, err);
    travaso::CloseProgressChannel();
    ::close(fd);
    ASSERT_EQ(code, travaso::kBatchWritten) << err;

    std::istringstream text(testsupport::ReadBytes(lines));
    std::string stage, previousStage;
    long done = 0, total = 0, previous = -1, readingLines = 0, writingLines = 0, lastWritten = 0, writingTotal = 0;
    while (text >> stage >> done >> total) {
        ASSERT_TRUE(stage == "lettura" || stage == "scrittura") << stage;
        ASSERT_FALSE(previousStage == "scrittura" && stage == "lettura") << "reading after writing";
        if (stage != previousStage) previous = -1;
        EXPECT_GE(done, previous) << stage;
        // The reading's total grows with the rows; the writing's is the
        // header's, which counts only some tables.
        if (stage == "lettura") {
            EXPECT_LE(done, total);
        }
        (stage == "lettura" ? readingLines : writingLines) += 1;
        if (stage == "scrittura") {
            lastWritten = done;
            writingTotal = total;
        }
        previous = done;
        previousStage = stage;
    }
    EXPECT_TRUE(text.eof()) << "a line out of shape";
    EXPECT_GT(readingLines, 0);
    EXPECT_GT(writingLines, 0);
    EXPECT_GT(writingTotal, 0);
    EXPECT_GE(lastWritten + 100, writingTotal) << "the writing's last steps were not told";
}

TEST(GeneratedArchive, ErrorPathLeavesNoFile) {
    TempDir dir;
    const GeneratedArchive a = GenerateArchive(dir.Path(), testsupport::SmallArchiveOptions());
    std::string err;
    // An output folder that does not exist.
    EXPECT_EQ(Batch(dir.Path(), dir.File("missing/out.txt"), false, err), travaso::kBatchError);
    EXPECT_EQ(err.rfind("La cartella in cui scrivere il file dei dati da trasferire non esiste.", 0), 0u) << err;

    // A damaged data page of one table: the run stops naming the table,
    // with the archive library's own line, and leaves no file.
    const std::string out = dir.File("out.txt");
    std::ofstream(out) << "left by an earlier run";
    testsupport::DamageTable(a.mdbPath, "CliFor", false);
    EXPECT_EQ(Batch(dir.Path(), out, false, err), travaso::kBatchError);
    EXPECT_NE(err.find("'CliFor'"), std::string::npos) << err;
    EXPECT_NE(err.find("from map doesn't match"), std::string::npos) << err;
    EXPECT_FALSE(testsupport::Exists(out));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 2u);

    // A damaged archive: the open fails after the folder tests passed (a
    // failure in the middle of the run is covered over the in-memory archive).
    std::ofstream(out) << "left by an earlier run";
    ASSERT_EQ(::truncate(a.mdbPath.c_str(), 4096), 0);
    EXPECT_EQ(Batch(dir.Path(), out, false, err), travaso::kBatchError);
    EXPECT_EQ(err.rfind("L'archivio di Velmo è danneggiato. ", 0), 0u) << err;
    EXPECT_FALSE(testsupport::Exists(out));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 2u);

    // No archive in the folder, no folder.
    EXPECT_EQ(Batch(dir.File("nothing"), out, false, err), travaso::kBatchStopped);
    EXPECT_EQ(err, std::string(travaso::text::kFolderMissing) + ": " + dir.File("nothing/") + "\n");
    ::unlink(a.mdbPath.c_str());
    EXPECT_EQ(Batch(dir.Path(), out, false, err), travaso::kBatchStopped);
    EXPECT_EQ(err.rfind(travaso::text::kNoArchive, 0), 0u) << err;
    EXPECT_FALSE(testsupport::Exists(out));
}

} // namespace
