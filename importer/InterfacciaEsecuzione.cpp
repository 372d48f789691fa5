// The names of a run's phases, and the user's stop.
#include "importer/InterfacciaEsecuzione.h"

// Gives each phase of a run its text for the user and its unit of progress, and carries the user's
// request to stop. Work code calls AvanzaFase with its figures, or ControllaInterruzione where it
// has none; both end the run by throwing RunInterrotta. The two callbacks in the interface are
// optional, so a run without them reports nothing and is not stopped.
const char *NomeFase(FaseEsecuzione fase) {
    switch (fase) {
    case FaseEsecuzione::Estrazione:
        return "Estrazione dei dati da Velmo";
    case FaseEsecuzione::Controllo:
        return "Controllo dei dati estratti";
    case FaseEsecuzione::Costruzione:
        return "Preparazione del nuovo Tessiro";
    case FaseEsecuzione::Copia:
        return "Copia di sicurezza di Tessiro";
    case FaseEsecuzione::Importazione:
        return "Importazione dei dati in Tessiro";
    case FaseEsecuzione::Indici:
        return "Costruzione degli indici del nuovo Tessiro";
    case FaseEsecuzione::Statistiche:
        return "Aggiornamento delle statistiche degli indici";
    case FaseEsecuzione::Verifica:
        return "Verifica del nuovo Tessiro";
    case FaseEsecuzione::Sostituzione:
        return "Sostituzione di Tessiro con quello nuovo";
    }
    return "";
}

// Tells what the figures passed to AvanzaFase count. Extraction, build, copy and statistics fall
// to the default, and so would a new phase until it is given a case.
UnitaFase UnitaDellaFase(FaseEsecuzione fase) {
    switch (fase) {
    case FaseEsecuzione::Controllo:
    case FaseEsecuzione::Sostituzione:
        return UnitaFase::Byte;
    case FaseEsecuzione::Importazione:
        return UnitaFase::Record;
    case FaseEsecuzione::Indici:
        return UnitaFase::Righe;
    case FaseEsecuzione::Verifica:
        return UnitaFase::Tabelle;
    default:
        return UnitaFase::Passi;
    }
}

// Promises that Tessiro is unchanged, so it suits a stop that comes before Tessiro is touched.
const char *const MESSAGGIO_INTERROTTA =
    "La migrazione e' stata interrotta su richiesta: Tessiro non e' stato modificato, contiene i dati di prima.";

void ControllaInterruzione(const InterfacciaEsecuzione &interfaccia) {
    if (interfaccia.InterruzioneRichiesta && interfaccia.InterruzioneRichiesta()) throw RunInterrotta();
}

// Reports before testing for a stop, so the last figures reach the user even when this call ends
// the run.
void AvanzaFase(const InterfacciaEsecuzione &interfaccia, long long fatti, long long totale) {
    if (interfaccia.AvanzamentoFase) interfaccia.AvanzamentoFase(fatti, totale);
    ControllaInterruzione(interfaccia);
}
