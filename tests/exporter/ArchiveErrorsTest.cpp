// Errors of the archive access: each failure to open or read an archive,
// and each misuse of a query or recordset, gives ArchiveError with the
// number Jet gives the same failure and a description naming the cause.
#include "exporter/ArchiveErrors.h"
#include "exporter/Archive.h"
#include "tests/exporter/TestArchive.h"
#include "tests/exporter/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace {

using testarchive::I;
using testarchive::T;

// The damage tests below change this file by page number, and the misuse test relies on its ids
// running from 1 to 300 without a gap. Another column or another number of rows can move what
// those tests aim at.
void WriteSmallArchive(const std::string &path) {
    testarchive::Table t{{"Clienti", {{"id", jet::JetType::Long}, {"Nome", jet::JetType::Text, 50}}, {"id"}}, {}};
    for (int i = 1; i <= 300; ++i) t.rows.push_back({I(i), T("Cliente " + std::to_string(i))});
    testarchive::Write(path, {t});
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// opened at once. Opening it truncates what was there, which lets a loop write each damaged copy
// to the same path.
void WriteBytes(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Binary mode keeps offsets in the string equal to offsets in the file, and the page arithmetic of
// the damage tests depends on that.
std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opens the archive and reads every row of Clienti; the error number, or 0.
long OpenAndReadAll(const std::string &path, std::string *description = nullptr) {
    try {
        auto db = archive::Database::Open(path);
        auto rs = db->OpenRecordset("SELECT * FROM Clienti", archive::RecordsetKind::Snapshot);
        // The value is dropped: what counts is whether fetching it throws, on whichever row the
        // damage shows.
        for (; !rs->IsEOF(); rs->MoveNext()) rs->Field("Nome");
        // Success leaves the description untouched, so callers pass a fresh string for each case.
        return 0;
    } catch (const archive::ArchiveError &e) {
        // Only ArchiveError is caught. Another kind of exception passes through to the caller, and
        // the flipped-byte test counts on that to tell the two apart.
        if (description) *description = e.Description();
        // Checked here so that each test using this helper also demands a description, even when
        // it passes no string to receive it.
        EXPECT_FALSE(e.Description().empty());
        return e.Number();
    }
}

TEST(ArchiveErrors, OpenFailuresCarryNumberAndDescription) {
    testarchive::TempDir dir;
    std::string good = dir.File("good.mdb");
    WriteSmallArchive(good);
    std::string bytes = ReadBytes(good);
    // The untouched file must read first. Otherwise an error from one of the altered copies could
    // not be put down to the alteration.
    ASSERT_EQ(OpenAndReadAll(good), 0);

    std::string accdb = bytes;
    accdb[0x14] = 0x02; // the version byte of an Access 2007 file
    std::string notJet = bytes;
    // The replacement has 15 characters, as many as it overwrites, so the bytes after it stay at
    // their offsets and only the signature is wrong.
    notJet.replace(4, 15, "Something else!");
    // Two cases differ only in where the file is cut: 2000 bytes less leaves 2096 bytes of the
    // last 4096-byte page, while the first 4096 bytes alone are a whole header page with nothing
    // behind it. Both must count as damage, not as a file of another format, because the signature
    // is still intact.
    struct Case {
        const char *name;
        bool exists;
        std::string content;
        long number;
        const char *inDescription;
    } cases[] = {
        {"missing.mdb", false, "", archive::kErrFileNotFound, "Could not find file"},
        {"empty.mdb", true, "", archive::kErrNotJet, "not a Jet archive"},
        {"text.mdb", true, "Codice;Descrizione\n1;Vite\n", archive::kErrNotJet, "not a Jet archive"},
        {"signature.mdb", true, notJet, archive::kErrNotJet, "not a Jet archive"},
        {"access2007.mdb", true, accdb, archive::kErrNotJet, "Jet 3 and Jet 4"},
        {"halfpage.mdb", true, bytes.substr(0, bytes.size() - 2000), archive::kErrCorrupt, "damaged"},
        {"header-only.mdb", true, bytes.substr(0, 4096), archive::kErrCorrupt, "damaged"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.File(c.name);
        // The missing case skips the write, so its path names nothing on disk.
        if (c.exists) WriteBytes(path, c.content);
        std::string description;
        EXPECT_EQ(OpenAndReadAll(path, &description), c.number);
        EXPECT_NE(description.find(c.inDescription), std::string::npos) << description;
    }
    std::string description;
    // With an empty file name the expected number is the one for a file that cannot be opened, not
    // the one for a missing file or a wrong format.
    EXPECT_EQ(OpenAndReadAll(dir.File(""), &description), archive::kErrCannotOpen) << description;
}

TEST(ArchiveErrors, UnreadableFileCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop reading";
    testarchive::TempDir dir;
    std::string path = dir.File("locked.mdb");
    WriteSmallArchive(path);
    // The mode is cleared only after the archive has been written. Zero takes the read permission
    // from the owner too, which is what makes the open fail for an ordinary user.
    chmod(path.c_str(), 0);
    std::string description;
    EXPECT_EQ(OpenAndReadAll(path, &description), archive::kErrCannotOpen);
    // This is the system's own text for the refused open, so the description has to carry the
    // cause and not just the number.
    EXPECT_NE(description.find("Permission denied"), std::string::npos) << description;
}

TEST(ArchiveErrors, DamagedStructureGivesAnErrorNotAHang) {
    testarchive::TempDir dir;
    std::string good = dir.File("good.mdb");
    WriteSmallArchive(good);
    const std::string bytes = ReadBytes(good);
    // The page size of Jet 4. Page n starts at n * 4096, so the catalog's definition on page 2
    // starts at byte 8192.
    const size_t page = 4096;
    struct Case {
        const char *name;
        // Each function edits the string in place. The wiping ones replace a range with one of the
        // same length, so the other pages keep their numbers; the last one shortens the file by
        // 8192 bytes, and its length gives no hint because no page is cut in two.
        std::function<void(std::string &)> damage;
    } cases[] = {
        // The catalog's table definition (page 2) wiped.
        {"catalog definition", [&](std::string &b) { b.replace(2 * page, page, page, '\xFF'); }},
        // Every page after the catalog's wiped: the table definitions are gone.
        {"all table pages",
         [&](std::string &b) { b.replace(3 * page, b.size() - 3 * page, b.size() - 3 * page, '\0'); }},
        // A data page of the table wiped: its rows would be lost quietly.
        {"data page", [&](std::string &b) { b.replace(4 * page, page, page, '\0'); }},
        // Cut to whole pages, losing the last ones.
        {"truncated at a page", [&](std::string &b) { b.resize(b.size() - 2 * page); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Damage starts again from the intact bytes each time, so the cases do not add up.
        std::string damaged = bytes;
        c.damage(damaged);
        std::string path = dir.File("damaged.mdb");
        WriteBytes(path, damaged);
        std::string description;
        long number = OpenAndReadAll(path, &description);
        // Both numbers are accepted because damage to the structure can show as a damaged archive
        // or as a table that is no longer found. A result of 0, meaning rows read as if nothing
        // had happened, fails.
        EXPECT_TRUE(number == archive::kErrCorrupt || number == archive::kErrNoSuchTable)
            << number << " " << description;
    }
}

TEST(ArchiveErrors, DamagedTableIsNamedWithTheLibrarysLinesAndNothingIsPrinted) {
    struct Case {
        const char *name;
        // Chooses between the two kinds of damage. With true, the count below makes the definition
        // announce 100 rows while 300 are stored.
        bool rowCount;
        uint32_t count;
        const char *inDescription;
    } cases[] = {
        // libmdb returns rows that its definition does not count.
        {"more rows than counted", true, 100, "100 rows expected, more returned"},
        // libmdb prints a warning, passes over the page and reads on.
        {"page of another table", false, 0, "doesn't match"},
    };
    testarchive::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".mdb");
        WriteSmallArchive(path);
        testsupport::DamageTable(path, "Clienti", c.rowCount, c.count);
        // Capturing begins after the archive is written and damaged, so what is caught comes from
        // opening and reading it.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        try {
            auto db = archive::Database::Open(path);
            // No row is fetched here: the error has to come while the table is being opened,
            // before a caller could use part of its rows.
            db->OpenRecordset("Clienti", archive::RecordsetKind::Table);
            ADD_FAILURE() << "no error";
        } catch (const archive::ArchiveError &e) {
            EXPECT_EQ(e.Number(), archive::kErrCorrupt);
            EXPECT_EQ(e.Table(), "Clienti");
            EXPECT_NE(e.Description().find("table 'Clienti'"), std::string::npos) << e.Description();
            EXPECT_NE(e.Description().find(c.inDescription), std::string::npos) << e.Description();
        }
        // Both captures are ended on the path with an error and on the one without, since
        // googletest allows one capture of a stream at a time and the next case starts new ones.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

TEST(ArchiveErrors, EveryFlippedByteOfATableReadsOrGivesAnArchiveError) {
    // Each byte of the table's definition (the start of page 3) and of the
    // header and last rows of its first data page (page 4) inverted in turn:
    // the archive still reads (Jet keeps no checksums, a changed value reads
    // as changed) or the reader reports damage, and never ends in another
    // kind of failure (nor, as it once did inside libmdb, in a crash).
    testarchive::TempDir dir;
    std::string good = dir.File("good.mdb");
    WriteSmallArchive(good);
    const std::string bytes = ReadBytes(good);
    const size_t page = 4096;
    std::string path = dir.File("flipped.mdb");
    int errors = 0, reads = 0;
    std::vector<size_t> positions;
    // The three ranges hold 400, 64 and 256 bytes, so 720 damaged copies are written and read in
    // turn.
    for (size_t pos = 3 * page; pos < 3 * page + 400; ++pos) positions.push_back(pos);
    for (size_t pos = 4 * page; pos < 4 * page + 64; ++pos) positions.push_back(pos);
    for (size_t pos = 5 * page - 256; pos < 5 * page; ++pos) positions.push_back(pos);
    for (size_t pos : positions) {
        std::string damaged = bytes;
        // Inverting all eight bits means the byte is certain to differ from the original: 0x00
        // becomes 0xFF. The cast is needed because the operator works on an int.
        damaged[pos] = static_cast<char>(~damaged[pos]);
        WriteBytes(path, damaged);
        long number = 0;
        try {
            number = OpenAndReadAll(path);
        } catch (const std::exception &e) {
            // Recorded without stopping, so one run lists each offending position. The number is
            // still 0 then, and the position is counted among the reads.
            ADD_FAILURE() << "byte " << pos << ": " << e.what();
        }
        (number == 0 ? reads : errors)++;
    }
    // Both outcomes must occur. Without errors the flips would not be reaching bytes the reader
    // checks, and without reads the reader would be refusing harmless changes as well.
    EXPECT_GT(errors, 0);
    EXPECT_GT(reads, 0);
}

TEST(ArchiveErrors, QueriesAndRecordsetsRejectMisuse) {
    testarchive::TempDir dir;
    std::string path = dir.File("a.mdb");
    WriteSmallArchive(path);
    // One database serves all the cases, so a refused call must leave it usable for the next.
    auto db = archive::Database::Open(path);
    // The missing column is asked for with a condition no row meets, so the error must come from
    // the name and not from reading a row.
    struct Case {
        const char *name;
        std::function<void()> action;
        long number;
    } cases[] = {
        {"missing column",
         [&] { db->OpenRecordset("SELECT NoteInBolla FROM Clienti WHERE id = -1", archive::RecordsetKind::Snapshot); },
         archive::kErrQuery},
        {"missing table", [&] { db->OpenRecordset("SELECT * FROM Fornitori", archive::RecordsetKind::Snapshot); },
         archive::kErrNoSuchTable},
        {"missing table recordset", [&] { db->OpenRecordset("Fornitori", archive::RecordsetKind::Table); },
         archive::kErrNoSuchTable},
        {"not SQL", [&] { db->OpenRecordset("SELEZIONA tutto", archive::RecordsetKind::Snapshot); },
         archive::kErrQuery},
        {"unknown field",
         [&] { db->OpenRecordset("SELECT * FROM Clienti", archive::RecordsetKind::Snapshot)->Field("Cognome"); },
         archive::kErrNoSuchField},
        {"field of an empty result",
         [&] {
             // Ids start at 1, so the result is empty. The field exists, and the error is about
             // the absent row.
             db->OpenRecordset("SELECT * FROM Clienti WHERE id = 0", archive::RecordsetKind::Snapshot)->Field("Nome");
         },
         archive::kErrNoCurrentRecord},
        {"move past the end",
         [&] {
             // The first step leaves the only row and reaches the end, which is how an ordinary
             // reading loop finishes. The second has no row to leave and is the one refused.
             auto rs = db->OpenRecordset("SELECT * FROM Clienti WHERE id = 1", archive::RecordsetKind::Snapshot);
             rs->MoveNext();
             rs->MoveNext();
         },
         archive::kErrNoCurrentRecord},
        {"seek on a snapshot",
         [&] {
             db->OpenRecordset("SELECT * FROM Clienti", archive::RecordsetKind::Snapshot)
                 ->SeekPrimaryKeyNoMatch(archive::Value());
         },
         archive::kErrNotSupported},
        {"closed recordset",
         [&] {
             // After Close even the question whether the end was reached is refused, not answered
             // with a value.
             auto rs = db->OpenRecordset("SELECT * FROM Clienti", archive::RecordsetKind::Snapshot);
             rs->Close();
             rs->IsEOF();
         },
         archive::kErrClosed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            ADD_FAILURE() << "no error";
        } catch (const archive::ArchiveError &e) {
            EXPECT_EQ(e.Number(), c.number) << e.Description();
        }
    }
    // Closed only after the loop, because the cases share this database. A closed database must
    // refuse a table that it does hold.
    db->Close();
    EXPECT_THROW(db->OpenRecordset("Clienti", archive::RecordsetKind::Table), archive::ArchiveError);
}

} // namespace
