// Tessiro on a server on another computer, whose folder this computer cannot
// reach: the backup (the safety copy), then the clean-up and the import into
// Tessiro itself, as the only way there.
#include "importer/esecuzione/EsecuzioneSulPosto.h"

#include "comune/Durata.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/tessiro/CopiaSicurezza.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/sezioni/Importatore.h"
#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/sistema/TestoEccezione.h"
#include "nvdb/Database.h"

#include <cassert>
#include <chrono>
#include <filesystem>
#include <memory>

EsitoMigrazione MigraSulPosto(PassiMigrazione &passi, const std::string &percorsoDatabase,
                              const std::string &cartellaArchivi, const std::string &percorsoCopia,
                              RapportoMigrazione &rapporto) {
    {
        boost::shared_ptr<NVDB::DatabaseBase> catalogo = CreaDatabaseTessiro(passi.impostazioni, percorsoDatabase);
        catalogo->Connect();
        const bool avanti = passi.Controlla(*catalogo, rapporto);
        catalogo->Disconnect();
        if (!avanti) return EsitoMigrazione::Interrotta;
    }

    LettoreInterscambio file(passi.fileScambio);
    Importatore importatore(passi.interfaccia);
    passi.PreparaImportatore(importatore, file);

    // The safety copy, when the folder has room for it, before anything is touched.
    const std::string mancaSpazio = ControllaSpazioPerCopia(percorsoDatabase, cartellaArchivi, passi.spazioLibero);
    if (!mancaSpazio.empty()) {
        rapporto.esito = mancaSpazio;
        passi.Errore(mancaSpazio);
        return EsitoMigrazione::Interrotta;
    }
    importatore.BaseDati = CreaDatabaseTessiro(passi.impostazioni, percorsoDatabase);
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    passi.Fase(FaseEsecuzione::Copia);
    try {
        // Where the folder is seen here (a server of this computer), a backup
        // cut short by a stop of the computer is the journal's to remove; a
        // whole one is the way back, and stays. The journal covers the
        // backup only: Tessiro itself is written after it.
        std::unique_ptr<GiornaleMigrazione> giornale;
        if (EsisteFile(percorsoDatabase)) {
            giornale = std::make_unique<GiornaleMigrazione>(
                std::filesystem::path(percorsoCopia).parent_path().string(), percorsoDatabase);
            giornale->Crea(percorsoCopia);
        }
        CreaCopiaSicurezza(database, percorsoCopia);
        if (giornale) giornale->Tieni(percorsoCopia);
    } catch (const std::exception &errore) {
        rapporto.esito = errore.what();
        passi.Errore(errore.what());
        return EsitoMigrazione::Interrotta;
    }
    passi.copia = percorsoCopia;
    passi.CambiaStatoTessiro(StatoTessiro::CopiaFatta);
    rapporto.sulPosto = true;

    // Tessiro is written only once its copy is made.
    assert(!passi.copia.empty());
    passi.PrimaDiModificare();
    database.Connect();
    database.BeginTransaction();
    passi.CambiaStatoTessiro(StatoTessiro::ScrittoSulPosto);
    // Any stop from the clean-up on rolls the open group back and names the copy.
    try {
        passi.Importa(importatore, file);
    } catch (...) {
        const std::string testo = TestoEccezioneCorrente();
        importatore.BaseDati.reset();
        throw ArrestoConCopia(passi.ConStato(testo), ComeTornareAllaCopia(passi.copia, cartellaArchivi), passi.copia,
                              cartellaArchivi);
    }
    database.Disconnect();
    rapporto.riepilogo = passi.resoconto.TestoConTitolo();
    return EsitoMigrazione::Completata;
}
