// The exporter's texts.
#include "exporter/Messages.h"

#include "exporter/Archive.h"
#include "exporter/ExportError.h"

namespace travaso::text {

const char *const kFormTitle = "Importa dati Velmo - prima parte";
const char *const kMessageTitle = "Esportazione dati Velmo";
const char *const kQuestionTitle = "Importazione archivi Velmo";
const char *const kLabel1 =
    "Questa è la prima parte del trasferimento dati. Gli archivi dovrebbero trovarsi nella cartella specificata più "
    "in basso. E' possibile modificare il percorso, ma normalmente non dovrebbe essere necessario.";
const char *const kLabel2 = "Cartella di installazione Velmo";
const char *const kDirectoryDesignText = "Quarvo.mdb";
const char *const kProcedi = "Procedi";
const char *const kAvanzamentoDesignText = "Avanzamento";
const char *const kNoInstallFolder =
    "Impossibile trovare la cartella in cui è installato Velmo. Verificare che il programma sia stato installato. "
    "E' possibile digitare manualmente la cartella.";
const char *const kFolderMissing = "La cartella specificata non esiste";
const char *const kNoArchive = "La cartella specificata non contiene un archivio di Velmo";
const char *const kArchiveOutdated =
    "Gli archivi di Velmo non sono aggiornati. Prima di proseguire è necessario effettuare l'aggiornamento di Velmo. "
    "Dopo sarà opportuno eseguire una manutenzione archivi.";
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

std::string Progress(long done, long total) {
    return "Avanzamento: " + std::to_string(done) + "/" + std::to_string(total);
}

std::string UnexpectedError(long number, const std::string &description) {
    return std::string("Si è verificato un errore imprevisto n.") + (number >= 0 ? " " : "") + std::to_string(number) +
           " descrizione dell'errore:\n\n" + description;
}

void DescribeError(const std::exception_ptr &error, long &number, std::string &description) {
    try {
        std::rethrow_exception(error);
    } catch (const archive::ArchiveError &e) {
        number = e.Number();
        description = e.Description();
    } catch (const ExportError &e) {
        number = e.Number();
        description = e.what();
    } catch (const std::bad_alloc &) {
        number = 7;
        description = "Memoria esaurita";
    } catch (const std::exception &e) {
        number = 0;
        description = e.what();
    } catch (...) {
        number = 0;
        description = "Errore sconosciuto";
    }
}

} // namespace travaso::text
