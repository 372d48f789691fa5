// The exporter without a window, for scripts:
//   Travaso --batch [--cartella DIR] [--reparto si|no] OUTPUT
// The same folder tests, checks and file as the window's run; progress
// lines go to the output stream, messages to the error stream and the
// result is an exit code:
//   0 file written, 3 stopped (folder, archive, a failed check, the
//   department question without --reparto, an unexpected error), 2 wrong
//   command line: the table the three programs share (comune/CodiciUscita.h).
//   After any stop no file stands at OUTPUT.
#pragma once

#include "exporter/CommandLine.h"
#include "exporter/ExportRun.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace travaso {

enum BatchExit {
    kBatchWritten = USCITA_RIUSCITA,
    kBatchStopped = USCITA_ARRESTO,
    kBatchError = USCITA_ARRESTO,
    kBatchWrongCommandLine = kWrongCommandLine
};

// Runs the export; `settingsFolder` is Velmo's folder from its settings,
// used when --cartella is absent. While it runs, a progress line every few
// seconds goes to `out` (text::BatchReading while the archive is read,
// text::BatchProgress while the file is written); messages go to `err`.
int RunBatch(const BatchOptions &options, const std::string &settingsFolder, std::ostream &out, std::ostream &err,
             const ArchiveOpener &open = &archive::Database::Open);

// The message of a batch run that would have to ask the department question.
extern const char *const kRepartoOptionNeeded;

} // namespace travaso
