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

// "Avanzamento: done/total".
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

// "Esportazione: N record su circa T, R record al secondo, circa S secondi alla fine".
std::string BatchProgress(long done, long total, double seconds);
// "Lettura dell'archivio: N record letti, tabella I di T".
std::string BatchReading(long rows, size_t tablesDone, size_t tables);

} // namespace travaso::text
