// The batch run.
#include "exporter/BatchRun.h"

#include "exporter/Exporter.h"
#include "exporter/Messages.h"
#include "exporter/Paths.h"

#include <cstdio>
#include <stdexcept>

namespace travaso {

const char *const kRepartoOptionNeeded =
    "Sembra che questi archivi contengano i valori del reparto nella collocazione degli articoli di magazzino. "
    "Indicare --reparto si per usarli come reparto in Tessiro, oppure --reparto no per ignorarli.";

namespace {

// The department question reached without an answer on the command line.
class AnswerMissing : public std::runtime_error {
public:
    AnswerMissing() : std::runtime_error(kRepartoOptionNeeded) {}
};

// Messages are written with the platform's line ends.
std::string PlainLines(std::string text) {
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 1);
    return text;
}

} // namespace

namespace {

int Export(const BatchOptions &options, const std::string &settingsFolder, std::ostream &err,
           const ArchiveOpener &open) {
    const std::string folderText = options.folder ? *options.folder : settingsFolder;
    if (folderText.empty()) {
        err << text::kNoInstallFolder << " (--cartella)\n";
        return kBatchStopped;
    }
    const std::string folder = WithTrailingSeparator(folderText);
    if (!DirExists(folder)) {
        err << text::kFolderMissing << ": " << folder << "\n";
        return kBatchStopped;
    }
    const std::string archivePath = folder + text::kArchiveFileName;
    if (!FileExists(archivePath)) {
        err << text::kNoArchive << ": " << folder << "\n";
        return kBatchStopped;
    }

    ExportCallbacks callbacks;
    callbacks.showError = [&err](const std::string &message) { err << PlainLines(message) << "\n"; };
    callbacks.askQuestion = [&options](const std::string &) {
        if (!options.reparto) throw AnswerMissing();
        return *options.reparto;
    };
    try {
        const RunOutcome outcome = RunExport([&] { return open(archivePath); }, options.outputPath, callbacks);
        return outcome == RunOutcome::Written ? kBatchWritten : kBatchStopped;
    } catch (const AnswerMissing &e) {
        err << e.what() << "\n";
        return kBatchStopped;
    } catch (...) {
        long number = 0;
        std::string description;
        text::DescribeError(std::current_exception(), number, description);
        err << text::UnexpectedError(number, description) << "\n";
        return kBatchError;
    }
}

} // namespace

int RunBatch(const BatchOptions &options, const std::string &settingsFolder, std::ostream &err,
             const ArchiveOpener &open) {
    const int code = Export(options, settingsFolder, err, open);
    // A script judges by the file too: after any stop none is left, not even
    // one from an earlier run.
    if (code != kBatchWritten) std::remove(options.outputPath.c_str());
    return code;
}

} // namespace travaso
