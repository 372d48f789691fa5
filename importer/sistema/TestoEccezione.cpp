// Texts of the errors that end the importer.
#include "importer/sistema/TestoEccezione.h"

#include "importer/sistema/MessaggiUtente.h"

#include "nvdb/Exceptions.h"

#include <exception>

// Sorts the exception in flight by rethrowing it and trying the handlers in the order written, the
// database error first. A bare throw with no exception being handled ends the process, so both
// functions need a surrounding catch block.
std::string TestoTecnicoCorrente() {
    try {
        throw;
    } catch (const CDataErrorException &errore) {
        if (errore.GetErrorType() == NVDB::DET_CONNECTION)
            return std::string("Impossibile connettersi al server\n\n") + errore.what();
        return errore.what();
    } catch (const std::exception &errore) {
        return errore.what();
    } catch (...) {
        return "Non ci sono descrizioni disponibili per questo errore.";
    }
}

std::string TestoEccezioneCorrente() { return TestoPerUtente(TestoTecnicoCorrente()); }
