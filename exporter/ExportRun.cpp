// The export run shared by the window and the batch mode.
#include "exporter/ExportRun.h"

#include "exporter/Messages.h"
#include "exporter/Paths.h"
#include "exporter/ProgressChannel.h"

#include <cstdio>

namespace travaso {

// Removes just the CR of each pair, so a CR standing elsewhere stays: "a\r\nb" becomes "a\nb".
std::string PlainLines(std::string text) {
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 1);
    return text;
}

namespace {

// Tests the folder and then the archive file, so that each failure has its own stop and message,
// and opens the archive only after both. Exceptions of the export become part of the outcome
// instead of leaving.
ExportOutcome Run(const std::string &folderText, const std::string &outputPath, const ExportCallbacks &callbacks,
                  const ArchiveOpener &open) {
    ExportOutcome outcome;
    if (folderText.empty()) {
        outcome.stop = ExportStop::NoFolder;
        outcome.message = text::kNoInstallFolder;
        return outcome;
    }
    outcome.folder = WithTrailingSeparator(folderText);
    if (!DirExists(outcome.folder)) {
        outcome.stop = ExportStop::FolderMissing;
        outcome.message = text::kFolderMissing;
        return outcome;
    }
    // The two parts are simply joined, which is why the folder needed its final separator above.
    const std::string archivePath = outcome.folder + text::kArchiveFileName;
    if (!FileExists(archivePath)) {
        outcome.stop = ExportStop::NoArchive;
        outcome.message = text::kNoArchive;
        return outcome;
    }
    try {
        // The archive is opened inside RunExport, so a failure to open it is also caught below.
        if (RunExport([&] { return open(archivePath); }, outputPath, callbacks) == RunOutcome::CheckFailed)
            outcome.stop = ExportStop::CheckFailed;
    } catch (...) {
        outcome.stop = ExportStop::Error;
        outcome.error = std::current_exception();
        outcome.message = text::ErrorMessage(outcome.error);
    }
    return outcome;
}

} // namespace

// Because Run turns exceptions into an outcome, the removal below is reached after an error as
// well.
ExportOutcome ExportFromFolder(const std::string &folderText, const std::string &outputPath,
                               const ExportCallbacks &callbacks, const ArchiveOpener &open) {
    ExportOutcome outcome = Run(folderText, outputPath, WithProgressChannel(callbacks), open);
    // Whoever waits for the file judges by its presence: after a stop none
    // is left, not even one from an earlier run.
    if (outcome.stop != ExportStop::None) std::remove(outputPath.c_str());
    return outcome;
}

} // namespace travaso
