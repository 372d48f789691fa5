// One export from the user's folder to the interchange file, without a
// display: the window and the batch mode both run it and show its outcome
// their own way. The folder tests, the archive, the checks, the file; on any
// stop nothing stands at the output path, not even a file of an earlier run.
#pragma once

#include "exporter/Archive.h"
#include "exporter/Exporter.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace travaso {

using ArchiveOpener = std::function<std::unique_ptr<archive::Database>(const std::string &path)>;

enum class ExportStop {
    None,          // the file is written
    NoFolder,      // no folder given, none in Velmo's settings
    FolderMissing, // the folder does not exist
    NoArchive,     // the folder holds no archive
    CheckFailed,   // a check failed and has shown its text
    Error,         // an error: `error` holds it, `message` says it to the user
};

struct ExportOutcome {
    ExportStop stop = ExportStop::None;
    std::string folder;  // the folder with its final separator
    std::string message; // the text to show (LF line ends); empty after a written file or a failed check
    std::exception_ptr error;
};

// Runs the export of the archive in `folderText` (a final separator added
// when it lacks one) to `outputPath`; `open` opens the archive.
ExportOutcome ExportFromFolder(const std::string &folderText, const std::string &outputPath,
                               const ExportCallbacks &callbacks, const ArchiveOpener &open = &archive::Database::Open);

// A text of the run with CR LF line ends turned into the platform's LF.
std::string PlainLines(std::string text);

} // namespace travaso
