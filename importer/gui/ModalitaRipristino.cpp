// The restore of a safety copy from the command line.
#include "importer/gui/ModalitaRipristino.h"

#include "importer/gui/RigaDiComando.h"
#include "importer/impostazioni/Impostazioni.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/CopiaSicurezza.h"

#include <iostream>
#include <string>

// Puts a safety copy back in Tessiro's place: it settles the archive folder, from the command line
// or from Tessiro's settings, hands copy and folder to RipristinaCopiaSicurezza, and turns the
// outcome into a message and an exit code.
int EseguiRipristino(const OpzioniImportatore &opzioni) {
    const std::string &copia = opzioni.ripristina;
    std::string cartella = opzioni.cartella;
    try {
        // The flag decides, not the text: an empty --cartella does not fall back to the settings
        // and stops at the check below.
        if (!opzioni.cartellaData)
            cartella = std::string(LeggiCartellaArchiviTessiro(*ApriImpostazioni("Tessiro")).utf8_str());
        if (cartella.empty()) {
            std::cerr << "È necessario specificare la cartella contenente gli archivi di Tessiro" << std::endl;
            return USCITA_ARRESTO;
        }
        std::cout << "Ripristino di " << copia << " in " << PercorsoTessiro(cartella) << "..." << std::endl;
        const std::string sostituito = RipristinaCopiaSicurezza(copia, cartella, LeggiImpostazioniImportatore());
        std::cout << "Ripristino completato: Tessiro contiene di nuovo i dati della copia di sicurezza." << std::endl;
        if (!sostituito.empty()) std::cout << "Il Tessiro sostituito è conservato in " << sostituito << std::endl;
        return USCITA_RIUSCITA;
    } catch (...) {
        // The settings are read inside the try too, so an exception from them also ends here.
        std::cerr << TestoEccezioneCorrente() << std::endl;
        return USCITA_ARRESTO;
    }
}
