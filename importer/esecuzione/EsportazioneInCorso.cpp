// The exporter's thread and the end it says to the file's readers.
#include "importer/esecuzione/EsportazioneInCorso.h"

#include <exception>

// Runs the exporter on its own thread and records how it ended, by success, a false return or an
// exception, in the ScritturaInCorso shared with the file's readers.
const char *const MESSAGGIO_ESPORTATORE_NON_AVVIATO =
    "Impossibile eseguire il programma di estrazione dei dati dall'archivio di Velmo";

EsportazioneInCorso::EsportazioneInCorso(const InterfacciaEsecuzione &interfaccia, const std::string &esportatore,
                                         const std::string &fileScambio)
    : scrittura_(std::make_shared<ScritturaInCorso>(
          fileScambio, std::make_exception_ptr(EsportazioneFallita(
                           "Impossibile trovare il risultato della prima parte: non sono stati trovati "
                           "i dati estratti da Velmo")))) {
    // Every capture is a copy, so the thread does not depend on the constructor's arguments
    // outliving the call.
    thread_ = std::thread([esegui = interfaccia.EseguiEsportatore, esportatore, fileScambio, scrittura = scrittura_] {
        try {
            if (esegui(esportatore, {fileScambio}))
                scrittura->Riuscita();
            else
                scrittura->Fallita(std::make_exception_ptr(EsportazioneFallita(MESSAGGIO_ESPORTATORE_NON_AVVIATO)));
        } catch (...) {
            // An exception leaving the thread's function would end the program through
            // std::terminate.
            scrittura->Fallita(std::current_exception());
        }
    });
}

void EsportazioneInCorso::Attendi() {
    // The destructor calls this again after an explicit wait, and joining twice would throw
    // std::system_error.
    if (thread_.joinable()) thread_.join();
}
