// The exporter's run without its window: the checks, the question, the
// total line, the Reparto flag line and the 36 sections written into the
// interchange file. The window (or the batch runner) supplies small
// callbacks: the progress steps, the error box of a failed check and the
// Yes/No question. Errors are not caught here: ArchiveError, ExportError and
// whatever a callback throws travel to the caller, and the file being
// written is then removed (InterchangeFile).
#pragma once

#include "exporter/Archive.h"
#include "exporter/Sections.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace travaso {

class InterchangeFile;

struct ExportCallbacks {
    // Called every 100 records with the records done and the total line's value.
    std::function<void(long done, long total)> progress;
    // Called while the archive is read (from BeginReading until the file
    // begins to be written), every thousand rows and at each table's end: the rows read so far and about
    // how many the export reads in all (never fewer than those read).
    std::function<void(long rows, long approximateTotal)> reading;
    // Shows the text of a failed check.
    std::function<void(const std::string &text)> showError;
    // Asks a Yes/No question; true for Yes.
    std::function<bool(const std::string &text)> askQuestion;
};

class Exporter {
public:
    Exporter(archive::Database &archiveDb, ExportCallbacks callbacks);
    ~Exporter();
    Exporter(const Exporter &) = delete;
    Exporter &operator=(const Exporter &) = delete;

    // Counts, from the archive's table definitions, the rows that the
    // checks and the sections will read, and from then on reports the
    // reading through the `reading` callback.
    void BeginReading();
    // The queries and tables the export reads, the checks' first.
    static std::vector<std::string> SourcesRead();
    static std::vector<std::string> QueriesOfChecks();

    // The checks, each true when it passes; a failing one has shown its text.
    // A damaged archive is an error, not a failed check.
    bool ArchiveIsUpToDate();
    bool CheckDuplicateSuppliers();
    bool CheckFattAccDestinations();
    // The three checks in order, stopping at the first that fails.
    bool RunChecks();
    // True when the user agrees that locations carry department numbers;
    // asks only when some location of one or two characters has a numeric
    // value above zero. Archive errors give false without asking, except a
    // damaged archive, which is an error.
    bool AskCollocazioneAsReparto();

    // Writes the whole interchange file at `outputPath`: total line, Reparto
    // flag line, the sections; renamed into place only when complete.
    void WriteInterchangeFile(const std::string &outputPath);

    void CountTotalRecords();
    long TableRecordCount(const std::string &table);
    static void PopulateRecordset(archive::Recordset &recordset);
    void StepProgress();

    // Writes one section from its table of values into `file`.
    void ExportSection(const SectionSpec &section, InterchangeFile &file);
    // Writes the rows section of a document kind.
    void ExportRighe(const std::string &rowsTable, const std::string &headerTable, InterchangeFile &file);

    // The id when CondPag wrote it, otherwise null (also for a null id).
    archive::Value ValidCondPag(const archive::Value &idCondPag) const;

    long TotalRecords() const { return totalRecords_; }
    long RecordsDone() const { return recordsDone_; }

private:
    void ShowError(const std::string &text);

    archive::Database &db_;
    ExportCallbacks callbacks_;
    long totalRecords_ = 0;
    long recordsDone_ = 0;
    long rowsToRead_ = 0;
    std::set<int64_t> condPagIds_;
};

enum class RunOutcome { Written, CheckFailed };

// The run after the folder tests: opens the archive through `open`, reports
// its reading, runs the checks and writes the file; closes the archive.
// Throws on any error.
RunOutcome RunExport(const std::function<std::unique_ptr<archive::Database>()> &open, const std::string &outputPath,
                     const ExportCallbacks &callbacks);

// Whether a location text makes the department question worth asking: one
// or two characters whose numeric value, rounded half to even, is above 0.
bool LocationLooksLikeReparto(const std::string &location);
// The number at the start of a text (blanks skipped, 0 when there is none).
double LeadingNumber(const std::string &text);

} // namespace travaso
