// The restore of a safety copy from the command line.
#include "importer/gui/ModalitaRipristino.h"

#include "importer/CopiaSicurezza.h"
#include "importer/Piattaforma.h"
#include "importer/TestoEccezione.h"
#include "importer/gui/Impostazioni.h"

#include <iostream>
#include <string>

namespace {

int Uso(const std::string &motivo) {
    std::cerr << motivo << "\nUso: importa_quarvo --ripristina COPIA [--cartella CARTELLA_ARCHIVI_TESSIRO]"
              << std::endl;
    return 2;
}

} // namespace

int EseguiRipristino(int argc, char **argv) {
    if (argc < 3) return Uso("Manca la copia di sicurezza da ripristinare");
    const std::string copia = argv[2];
    std::string cartella;
    bool cartellaData = false;
    for (int i = 3; i < argc; ++i) {
        const std::string opzione = argv[i];
        if (opzione != "--cartella" || i + 1 >= argc) return Uso("Opzione non riconosciuta: " + opzione);
        cartella = argv[++i];
        cartellaData = true;
    }
    try {
        if (!cartellaData) cartella = std::string(LeggiCartellaArchiviTessiro(*ApriImpostazioni("Tessiro")).utf8_str());
        if (cartella.empty()) {
            std::cerr << "E' necessario specificare la cartella contenente gli archivi di Tessiro" << std::endl;
            return 3;
        }
        std::cout << "Ripristino di " << copia << " in " << UnisciPercorso(cartella, "Tessiro.fdb") << "..."
                  << std::endl;
        RipristinaCopiaSicurezza(copia, cartella, LeggiImpostazioniImportatore());
        std::cout << "Ripristino completato: Tessiro contiene di nuovo i dati della copia di sicurezza." << std::endl;
        return 0;
    } catch (...) {
        std::cerr << TestoEccezioneCorrente() << std::endl;
        return 3;
    }
}
