// The exporter's texts, exactly as the user sees them (UTF-8), and the
// message of the error path.
#pragma once

#include <exception>
#include <string>

namespace travaso::text {

extern const char *const kFormTitle;
extern const char *const kMessageTitle;
extern const char *const kQuestionTitle;
extern const char *const kLabel1;
extern const char *const kLabel2;
extern const char *const kDirectoryDesignText;
extern const char *const kProcedi;
extern const char *const kAvanzamentoDesignText;
extern const char *const kNoInstallFolder;
extern const char *const kFolderMissing;
extern const char *const kNoArchive;
extern const char *const kArchiveOutdated;
extern const char *const kDuplicateSuppliersHead;
extern const char *const kFattAccDestinationsHead;
extern const char *const kCollocazioneQuestion;
extern const char *const kArchiveFileName;
extern const char *const kDefaultOutputFile;

// The window's label while the file is written: "Record scritti: 1.200 di
// 410.514", the words of the importer's window for the same records.
std::string Progress(long done, long total);

// "Si è verificato un errore imprevisto n. N descrizione dell'errore:\n\nD".
std::string UnexpectedError(long number, const std::string &description);

// The number and description of a caught exception (archive errors and the
// exporter's own carry a number; any other gets 0), and the archive table it
// concerns when it names one.
void DescribeError(const std::exception_ptr &error, long &number, std::string &description,
                   std::string *table = nullptr);

// The message of an error for the user: for the failures a user can mend
// (archive missing, not an Access archive, damaged, unreadable; disk full,
// permission denied, folder missing), first a line in Italian saying what
// happened and what to do, then the technical text (the number and the
// description, with the archive library's lines); for any other error the
// message of UnexpectedError.
std::string ErrorMessage(const std::exception_ptr &error);

// The batch mode's progress lines: what was done of about how many records
// after `seconds`, the rate and the time left at that rate (once the rate is
// known; "quasi finito" past the total):
// "Letti 1200 di circa 5000 record dell'archivio (600 record/s, circa 6 s alla fine)"
// "Esportati 1200 di circa 5000 record (600 record/s, circa 6 s alla fine)"
std::string BatchReading(long rows, long total, double seconds);
std::string BatchProgress(long done, long total, double seconds);

// The window's label while the archive is read: "Record letti: 4.000 di
// 410.514", as the importer's window says it.
std::string ReadingProgress(long rows, long total);

} // namespace travaso::text
