// The messages of the errors a user meets: each starts with an Italian line
// that says what happened and what to do, and goes on with the technical
// text; any other error keeps the message of the unexpected error.
#include "exporter/Messages.h"
#include "TestSupport.h"
#include "exporter/Archive.h"
#include "exporter/ExportError.h"
#include "exporter/InterchangeFile.h"
#include "tests/exporter/TestArchive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>

namespace {

// Without a newline, find returns npos and substr gives back the whole text, so one-line messages
// work too.
std::string FirstLine(const std::string &text) { return text.substr(0, text.find('\n')); }

// The message of the error that `action` throws.
std::string MessageOf(const std::function<void()> &action) {
    // The message is built inside the handler because std::current_exception is null once no
    // exception is being handled. Catching everything lets the same helper serve ExportError, the
    // archive's errors and a plain runtime_error.
    try {
        action();
    } catch (...) {
        return travaso::text::ErrorMessage(std::current_exception());
    }
    // ADD_FAILURE records the failure without stopping the test; the empty text returned then
    // fails the caller's comparisons as well.
    ADD_FAILURE() << "no error";
    return {};
}

// The recordset is dropped at once, since only an exception from opening the archive or the table
// matters here.
void ReadAll(const std::string &path) {
    auto db = archive::Database::Open(path);
    db->OpenRecordset("Clienti", archive::RecordsetKind::Table);
}

// The first line is compared whole, while the technical part needs only to occur somewhere after
// it, so system wording around it may vary. Most cases provoke a real failure with files in the
// temporary folder; the full disk and the denied permission are thrown through FileError with
// their errno values, as they are hard to stage reliably.
TEST(Messages, EachErrorAUserMeetsStartsWithWhatHappenedAndWhatToDo) {
    testsupport::TempDir dir;
    const std::string damaged = dir.File("damaged.mdb");
    testarchive::Table t{{"Clienti", {{"id", jet::JetType::Long}}, {"id"}}, {}};
    for (int i = 1; i <= 300; ++i) t.rows.push_back({testarchive::I(i)});
    // Write finishes the archive before DamageTable alters it, so the damage lands in a complete
    // file.
    testarchive::Write(damaged, {t});
    testsupport::DamageTable(damaged, "Clienti", false);
    const std::string notAccess = dir.File("Quarvo.mdb");
    // The name is that of a real archive but the content is plain text, so the case passes only if
    // the content is examined. The expected message also repeats this file name.
    std::ofstream(notAccess) << "Codice;Descrizione\n1;Vite\n";

    // The actions are kept as functions and run later in the loop. They hold references to dir and
    // the paths above, which must therefore outlive the table.
    struct Case {
        const char *what;
        std::function<void()> action;
        std::string firstLine;
        const char *technical; // part of the technical text
    } cases[] = {
        {"archive missing", [&] { ReadAll(dir.File("missing.mdb")); },
         "L'archivio di Velmo (Quarvo.mdb) non è stato trovato. Verificare la cartella di installazione di Velmo e "
         "ripetere l'esportazione.",
         "Could not find file"},
        {"not an Access file", [&] { ReadAll(notAccess); },
         "Il file Quarvo.mdb non è un archivio di Velmo leggibile (si leggono gli archivi di Access 97-2003). "
         "Verificare la cartella di installazione di Velmo e ripetere l'esportazione.",
         "not a Jet archive"},
        {"damaged", [&] { ReadAll(damaged); },
         "L'archivio di Velmo è danneggiato nella tabella Clienti. Eseguire con Velmo una manutenzione archivi (o "
         "ripristinare una copia di sicurezza dell'archivio) e ripetere l'esportazione.",
         "from map doesn't match"},
        {"archive unreadable", [&] { ReadAll(dir.Path()); },
         "Impossibile leggere l'archivio di Velmo. Verificare di avere il permesso di leggerlo e che sia un file, poi "
         "ripetere l'esportazione.",
         "not a regular file"},
        {"disk full", [&] { throw travaso::FileError(ENOSPC, "Impossibile scrivere il file", dir.File("out.txt")); },
         "Il disco è pieno: il file dei dati da trasferire non può essere scritto. Liberare spazio sul disco e "
         "ripetere l'esportazione.",
         "No space left on device"},
        {"permission denied",
         [&] { throw travaso::FileError(EACCES, "Impossibile creare il file", dir.File("out.txt")); },
         "Permesso negato: il file dei dati da trasferire non può essere scritto. Verificare i permessi della "
         "cartella e ripetere l'esportazione.",
         "Permission denied"},
        {"output folder missing", [&] { travaso::InterchangeFile file(dir.File("missing/out.txt")); },
         "La cartella in cui scrivere il file dei dati da trasferire non esiste. Verificare il percorso e ripetere "
         "l'esportazione.",
         "No such file or directory"},
        {"anything else", [] { throw std::runtime_error("boom"); },
         "Si è verificato un errore imprevisto n. 0 descrizione dell'errore:", "boom"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = MessageOf(c.action);
        EXPECT_EQ(FirstLine(message), c.firstLine) << message;
        // The search starts at the length of the first line, so a technical text found within that
        // line doesn't count. If the message is shorter than that, find returns npos and the check
        // fails.
        EXPECT_NE(message.find(c.technical, c.firstLine.size()), std::string::npos) << message;
    }
}

// The batch mode's progress lines: the rate once it is known, the time left
// in minutes and hours when long, "quasi finito" past the approximate total.
TEST(Messages, ProgressLinesWithRateAndTimeLeft) {
    struct Case {
        std::string line, expected;
    };
    using travaso::text::BatchProgress;
    using travaso::text::BatchReading;
    // The third argument is the elapsed seconds. With 0 no rate can be computed, so the line stops
    // after the counts. For 1200 of 5000 in 2 s the rate is 600, and 3800 / 600 gives about 6 s.
    // For 100000 in 20 s, 3000000 / 5000 is 600 s, shown as 10 min 00 s. For 1000 in 1 s, 7999 s
    // remain, shown as 2 h 13 min with the seconds dropped. At 5100 of 5000 nothing remains to
    // estimate.
    const Case cases[] = {
        {BatchReading(0, 5000, 0), "Letti 0 di circa 5000 record dell'archivio"},
        {BatchReading(1200, 5000, 2),
         "Letti 1200 di circa 5000 record dell'archivio (600 record/s, circa 6 s alla fine)"},
        {BatchReading(5100, 5000, 10), "Letti 5100 di circa 5000 record dell'archivio (510 record/s, quasi finito)"},
        {BatchProgress(100000, 3100000, 20),
         "Esportati 100000 di circa 3100000 record (5000 record/s, circa 10 min 00 s "
         "alla fine)"},
        {BatchProgress(1000, 8000000, 1),
         "Esportati 1000 di circa 8000000 record (1000 record/s, circa 2 h 13 min alla "
         "fine)"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.line, c.expected);
}

// The window's label, in the words and with the thousands' marks of the
// importer's window for the same records.
TEST(Messages, WindowLabelCountsRecordsReadThenWritten) {
    using travaso::text::Progress;
    using travaso::text::ReadingProgress;
    // Dots mark the thousands here, unlike in the batch lines above. The cases cover no mark
    // (999), one (4.000) and two (1.200.300), including groups made of zeros, which must keep all
    // three digits.
    const struct {
        std::string label, expected;
    } cases[] = {
        {ReadingProgress(0, 999), "Record letti: 0 di 999"},
        {ReadingProgress(4000, 410514), "Record letti: 4.000 di 410.514"},
        {Progress(100, 1000), "Record scritti: 100 di 1.000"},
        {Progress(1200300, 12003000), "Record scritti: 1.200.300 di 12.003.000"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.label, c.expected);
}

} // namespace
