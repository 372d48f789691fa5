// The start-up check of the importer.
#include "importer/esecuzione/AvvioImportatore.h"

#include "importer/sistema/Piattaforma.h"

// Looks for Tessiro's executable in the running program's own folder; errore stays empty when it
// is there, and cartellaProgramma is filled in either case.
EsitoAvvio ControllaAvvio() {
    EsitoAvvio esito;
    esito.cartellaProgramma = CartellaProgrammaCorrente();
    if (!EsisteFile(UnisciPercorso(esito.cartellaProgramma, NomeEseguibile("Tessiro"))))
        esito.errore = "Impossibile effettuare l'importazione: questo programma deve essere eseguito dalla "
                       "stessa cartella in cui è installato Tessiro.";
    return esito;
}
