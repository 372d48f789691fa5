// The exporter's texts.
#include "exporter/Messages.h"

#include "comune/ConteggioEsportazione.h"
#include "comune/RigaAvanzamento.h"
#include "exporter/Archive.h"
#include "exporter/ArchiveErrors.h"
#include "exporter/ExportError.h"

#include <new>

namespace travaso::text {

const char *const kFormTitle = "Importa dati Velmo - prima parte";
const char *const kMessageTitle = "Esportazione dati Velmo";
const char *const kQuestionTitle = "Importazione archivi Velmo";
const char *const kLabel1 =
    "Questa è la prima parte del trasferimento dati. Gli archivi dovrebbero trovarsi nella cartella specificata più "
    "in basso. È possibile modificare il percorso, ma normalmente non dovrebbe essere necessario.";
const char *const kLabel2 = "Cartella di installazione Velmo";
// Spelled apart from kArchiveFileName, as are the texts in kUserCases: a change to one of them
// leaves the others as they were.
const char *const kDirectoryDesignText = "Quarvo.mdb";
const char *const kProcedi = "Procedi";
const char *const kAvanzamentoDesignText = "Avanzamento";
const char *const kNoInstallFolder =
    "Impossibile trovare la cartella in cui è installato Velmo. Verificare che il programma sia stato installato. "
    "È possibile digitare manualmente la cartella.";
const char *const kFolderMissing = "La cartella specificata non esiste";
const char *const kNoArchive = "La cartella specificata non contiene un archivio di Velmo";
const char *const kArchiveOutdated =
    "Gli archivi di Velmo non sono aggiornati. Prima di proseguire è necessario effettuare l'aggiornamento di Velmo. "
    "Dopo sarà opportuno eseguire una manutenzione archivi.";
// Ends with a blank line, because the list it announces follows it; the head for the invoices
// below has the same shape.
const char *const kDuplicateSuppliersHead =
    "Per alcuni articoli di magazzino è stato registrato più volte lo stesso fornitore.\r\n"
    "Prima di effettuare l'importazione è necessario utilizzare Velmo per modificare gli articoli di magazzino in modo "
    "che per ciascun articolo ogni fornitore compaia una sola volta e non di più.\r\n"
    "Ecco l'elenco dei codici da modificare: \r\n\r\n";
const char *const kFattAccDestinationsHead =
    "Per alcune fatture accompagnatorie manca la destinazione.\r\n"
    "Prima di effettuare l'importazione è necessario utilizzare Velmo per aggiungere la destinazione o eliminare la "
    "fattura accompagnatoria.\r\n"
    "Ecco l'elenco delle fatture accompagnatorie da modificare: \r\n\r\n";
const char *const kCollocazioneQuestion =
    "Per ogni articolo di magazzino Velmo poteva utilizzare la collocazione per memorizzare il reparto da utilizzare "
    "quando si stampa lo scontrino.\r\n"
    "Sembra che questi archivi contengano i valori del reparto nella collocazione degli articoli di magazzino.\r\n\r\n"
    "Vuoi utilizzare i dati contenuti nella collocazione per impostare il reparto negli archivi importati in Tessiro?";
const char *const kArchiveFileName = "Quarvo.mdb";
const char *const kDefaultOutputFile = "ProvaExport.txt";

std::string Progress(long done, long total) { return RecordScritti(done, total); }

// A number of 0 or more gets a space in front and a negative one does not, so 53 reads "n. 53" and
// -5 reads "n.-5".
std::string UnexpectedError(long number, const std::string &description) {
    return std::string("Si è verificato un errore imprevisto n.") + (number >= 0 ? " " : "") + std::to_string(number) +
           " descrizione dell'errore:\n\n" + description;
}

// Rethrows the error to sort it by type, so `error` must hold an exception; a null pointer is not
// allowed. `*table` is written only for an ArchiveError, so the caller gives it a starting value.
// The order of the handlers counts: the first that fits wins, and std::bad_alloc has to stand
// before std::exception, its base class.
void DescribeError(const std::exception_ptr &error, long &number, std::string &description, std::string *table) {
    try {
        std::rethrow_exception(error);
    } catch (const archive::ArchiveError &e) {
        number = e.Number();
        description = e.Description();
        if (table) *table = e.Table();
    } catch (const ExportError &e) {
        number = e.Number();
        description = e.what();
    } catch (const std::bad_alloc &) {
        number = 7;
        description = "Memoria esaurita";
    } catch (const std::exception &e) {
        // 0 stands for a failure that carries no number of its own; only its text tells what
        // happened.
        number = 0;
        description = e.what();
    } catch (...) {
        // Takes what is thrown without being a std::exception; there is no text to read from it,
        // so a fixed one is used.
        number = 0;
        description = "Errore sconosciuto";
    }
}

namespace {

// The failures a user can mend: what happened and what to do.
struct UserCase {
    long number;
    const char *line;
};
// ErrorMessage takes the first line whose number fits, so a number belongs here once; one without
// a line gets the text of UnexpectedError. The line for kErrCorrupt needs its first full stop
// right after "danneggiato": ErrorMessage cuts there to put in the table's name, and without a
// full stop substr would throw.
const UserCase kUserCases[] = {
    {archive::kErrFileNotFound,
     "L'archivio di Velmo (Quarvo.mdb) non è stato trovato. Verificare la cartella di installazione di Velmo e "
     "ripetere l'esportazione."},
    {archive::kErrNotJet,
     "Il file Quarvo.mdb non è un archivio di Velmo leggibile (si leggono gli archivi di Access 97-2003). Verificare "
     "la cartella di installazione di Velmo e ripetere l'esportazione."},
    {archive::kErrCorrupt,
     "L'archivio di Velmo è danneggiato. Eseguire con Velmo una manutenzione archivi (o ripristinare una copia di "
     "sicurezza dell'archivio) e ripetere l'esportazione."},
    {archive::kErrCannotOpen,
     "Impossibile leggere l'archivio di Velmo. Verificare di avere il permesso di leggerlo e che sia un file, poi "
     "ripetere l'esportazione."},
    {archive::kErrWorkDatabase,
     "Impossibile preparare la copia di lavoro dell'archivio (disco pieno o memoria esaurita). Liberare spazio nella "
     "cartella temporanea e ripetere l'esportazione."},
    {kErrDiskFull,
     "Il disco è pieno: il file dei dati da trasferire non può essere scritto. Liberare spazio sul disco e ripetere "
     "l'esportazione."},
    {kErrFileAccess,
     "Permesso negato: il file dei dati da trasferire non può essere scritto. Verificare i permessi della cartella e "
     "ripetere l'esportazione."},
    {kErrPathNotFound,
     "La cartella in cui scrivere il file dei dati da trasferire non esiste. Verificare il percorso e ripetere "
     "l'esportazione."},
    {kErrDeviceIo, "Errore di lettura o scrittura sul disco. Verificare il disco e ripetere l'esportazione."},
};

} // namespace

// Turns an error into what the user reads: a line from kUserCases saying what to do, then the
// number and the description as technical details. The description comes last because it may run
// over several lines, the archive library's own among them.
std::string ErrorMessage(const std::exception_ptr &error) {
    long number = 0;
    std::string description, table;
    DescribeError(error, number, description, &table);
    for (const auto &c : kUserCases) {
        if (c.number != number) continue;
        std::string line = c.line;
        // With the table Articoli the line becomes "L'archivio di Velmo è danneggiato nella
        // tabella Articoli. Eseguire con Velmo...": the new start replaces everything before the
        // first full stop, which substr keeps.
        if (number == archive::kErrCorrupt && !table.empty())
            line = "L'archivio di Velmo è danneggiato nella tabella " + table + line.substr(line.find('.'));
        return line + "\n\nDettagli tecnici: errore n. " + std::to_string(number) + "\n" + description;
    }
    return UnexpectedError(number, description);
}

// Names its unit, because these are rows read from the archive; BatchProgress leaves the unit to
// RigaAvanzamento's default.
std::string BatchReading(long rows, long total, double seconds) {
    return RigaAvanzamento("Letti", rows, total, seconds, "record dell'archivio");
}

std::string BatchProgress(long done, long total, double seconds) {
    return RigaAvanzamento("Esportati", done, total, seconds);
}

std::string ReadingProgress(long rows, long total) { return RecordLetti(rows, total); }

} // namespace travaso::text
