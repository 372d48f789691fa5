// The user's stop.
#include "importer/interfaccia/InterfacciaEsecuzione.h"

const char *const MESSAGGIO_INTERROTTA =
    "La migrazione è stata interrotta su richiesta: Tessiro non è stato modificato, contiene i dati di prima.";

void ControllaInterruzione(const InterfacciaEsecuzione &interfaccia) {
    if (interfaccia.InterruzioneRichiesta && interfaccia.InterruzioneRichiesta()) throw RunInterrotta();
}

void AvanzaFase(const InterfacciaEsecuzione &interfaccia, long long fatti, long long totale) {
    if (interfaccia.AvanzamentoFase) interfaccia.AvanzamentoFase(fatti, totale);
    ControllaInterruzione(interfaccia);
}
