// The names of a run's phases.
#include "importer/InterfacciaEsecuzione.h"

const char *NomeFase(FaseEsecuzione fase) {
    switch (fase) {
    case FaseEsecuzione::Estrazione:
        return "Estrazione dei dati da Velmo";
    case FaseEsecuzione::Controllo:
        return "Controllo dei dati estratti";
    case FaseEsecuzione::Copia:
        return "Copia di sicurezza di Tessiro";
    case FaseEsecuzione::Importazione:
        return "Importazione dei dati in Tessiro";
    case FaseEsecuzione::Statistiche:
        return "Aggiornamento delle statistiche degli indici";
    }
    return "";
}
