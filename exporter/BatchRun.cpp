// The batch run.
#include "exporter/BatchRun.h"

#include "exporter/ExportRun.h"
#include "exporter/Messages.h"

#include <chrono>
#include <stdexcept>

namespace travaso {

const char *const kRepartoOptionNeeded =
    "Sembra che questi archivi contengano i valori del reparto nella collocazione degli articoli di magazzino. "
    "Indicare --reparto si per usarli come reparto in Tessiro, oppure --reparto no per ignorarli.";

namespace {

// The department question reached without an answer on the command line.
class AnswerMissing : public std::runtime_error {
public:
    // The text is carried inside the exception, so ExitCode can print it with e.what() after
    // recognising this type.
    AnswerMissing() : std::runtime_error(kRepartoOptionNeeded) {}
};

// A progress line at most every few seconds: while the archive is read, the
// records read of about how many; while the file is written, the records
// written of the total line's; both with the rate and the time left.
class ProgressLines {
public:
    // last_ copies start_, which holds because start_ is declared before it. No line comes out
    // until kEvery has passed since construction.
    explicit ProgressLines(std::ostream &out) : out_(out), start_(Clock::now()), last_(start_) {}

    void Reading(long rows, long total) {
        if (Due()) out_ << text::BatchReading(rows, total, Seconds()) << std::endl;
    }
    // The first call restarts the clock of the phase, so that the seconds given to the text leave
    // out the time spent reading. last_ is kept, so the spacing between lines runs on across the
    // two phases.
    void Writing(long done, long total) {
        if (!writing_) {
            writing_ = true;
            start_ = Clock::now();
        }
        if (Due()) out_ << text::BatchProgress(done, total, Seconds()) << std::endl;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kEvery{3};
    // A yes also starts the next interval, so ask once per possible line. With calls at 1, 3.5, 5
    // and 7 seconds, those at 3.5 and 7 print.
    bool Due() {
        const auto now = Clock::now();
        if (now - last_ < kEvery) return false;
        last_ = now;
        return true;
    }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    std::ostream &out_;
    Clock::time_point start_; // of the phase
    Clock::time_point last_;
    bool writing_ = false;
};

int ExitCode(const ExportOutcome &outcome, std::ostream &err) {
    switch (outcome.stop) {
    case ExportStop::None:
        return kBatchWritten;
    case ExportStop::CheckFailed:
        // Nothing is printed here, because the failed check has already shown its text through
        // showError.
        return kBatchStopped;
    case ExportStop::NoFolder:
        err << outcome.message << " (--cartella)\n";
        return kBatchStopped;
    case ExportStop::FolderMissing:
    case ExportStop::NoArchive:
        err << outcome.message << ": " << outcome.folder << "\n";
        return kBatchStopped;
    case ExportStop::Error:
        break;
    }
    // The outcome holds the exception without its type, and rethrowing it lets the handlers choose
    // by type. outcome.error must be set here, as Run does for ExportStop::Error.
    try {
        std::rethrow_exception(outcome.error);
    } catch (const AnswerMissing &e) {
        err << e.what() << "\n";
        return kBatchStopped;
    } catch (...) {
        err << outcome.message << "\n";
        return kBatchError;
    }
}

} // namespace

int RunBatch(const BatchOptions &options, const std::string &settingsFolder, std::ostream &out, std::ostream &err,
             const ArchiveOpener &open) {
    ProgressLines lines(out);
    ExportCallbacks callbacks;
    callbacks.showError = [&err](const std::string &message) { err << PlainLines(message) << "\n"; };
    callbacks.askQuestion = [&options](const std::string &) {
        // The throw leaves the export from inside the callback. Run stores it in the outcome, and
        // ExitCode turns it into the message about --reparto.
        if (!options.reparto) throw AnswerMissing();
        return *options.reparto;
    };
    callbacks.reading = [&lines](long rows, long total) { lines.Reading(rows, total); };
    callbacks.progress = [&lines](long done, long total) { lines.Writing(done, total); };
    // A --cartella given as an empty text still replaces the settings' folder, and the run then
    // ends as NoFolder.
    const std::string folder = options.folder ? *options.folder : settingsFolder;
    return ExitCode(ExportFromFolder(folder, options.outputPath, callbacks, open), err);
}

} // namespace travaso
