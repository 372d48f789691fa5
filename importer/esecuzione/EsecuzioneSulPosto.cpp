// Tessiro on a server on another computer, whose folder this computer cannot
// reach: the backup (the safety copy), then the clean-up and the import into
// Tessiro itself, as the only way there.
#include "importer/esecuzione/EsecuzioneSulPosto.h"

#include "importer/esecuzione/PassiMigrazione.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/CopiaSicurezza.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "nvdb/Database.h"

#include <filesystem>
#include <memory>

namespace {

// The check pass through an attachment of its own, closed again before the copy.
ControlloFatto ControllaSulPosto(const ContestoMigrazione &contesto, const std::string &percorsoDatabase,
                                 const std::shared_ptr<const ScritturaInCorso> &scrittura) {
    boost::shared_ptr<NVDB::DatabaseBase> catalogo = CreaDatabaseTessiro(contesto.impostazioni, percorsoDatabase);
    catalogo->Connect();
    ControlloFatto controllo = Controlla(contesto, *catalogo, scrittura);
    catalogo->Disconnect();
    return controllo;
}

// The backup that is the safety copy: the failure's text, empty when it is made.
std::string FaiCopiaSicurezza(NVDB::DatabaseBase &database, const std::string &percorsoDatabase,
                              const std::string &percorsoCopia) {
    try {
        // Where the folder is seen here (a server of this computer), a backup
        // cut short by a stop of the computer is the journal's to remove; a
        // whole one is the way back, and stays. The journal covers the
        // backup only: Tessiro itself is written after it.
        std::unique_ptr<GiornaleMigrazione> giornale;
        if (EsisteFile(percorsoDatabase)) {
            giornale = std::make_unique<GiornaleMigrazione>(std::filesystem::path(percorsoCopia).parent_path().string(),
                                                            percorsoDatabase);
            giornale->Crea(percorsoCopia);
        }
        CreaCopiaSicurezza(database, percorsoCopia);
        if (giornale) giornale->Tieni(percorsoCopia);
    } catch (const std::exception &errore) {
        return errore.what();
    }
    return "";
}

} // namespace

// The in-place run, in this order:
//  1. The check pass; a fault of the file stops the run, declined anomalies
//     end it, nothing touched.
//  2. The room for the safety copy beside Tessiro; without it the run ends.
//  3. The backup, the safety copy; a failure ends the run, nothing touched.
//  4. The door before Tessiro is changed (PrimaDiModificare): the last stop
//     that leaves it as it was.
//  5. The clean-up and the import into Tessiro itself, its groups committed
//     as they end: any stop from here on rolls the open group back and
//     names the copy (ArrestoConCopia), Tessiro changed in part.
FineVia MigraSulPosto(const ContestoMigrazione &contesto, const LuoghiMigrazione &luoghi,
                      const std::string &percorsoDatabase, const std::string &percorsoCopia, TracciaTessiro &traccia,
                      RisultatiMigrazione &risultati) {
    risultati.controllo = ControllaSulPosto(contesto, percorsoDatabase, luoghi.scrittura);
    if (risultati.controllo.AnomalieRifiutate()) return {EsitoMigrazione::Interrotta, risultati.controllo.rifiuto};
    LettoreInterscambio file(luoghi.fileScambio);
    Importatore importatore(contesto.interfaccia);
    PreparaImportatore(importatore, file, risultati.controllo.esito);

    const std::string mancaSpazio =
        ControllaSpazioPerCopia(percorsoDatabase, luoghi.cartellaArchivi, contesto.spazioLibero);
    if (!mancaSpazio.empty()) return FermaConMessaggio(contesto, mancaSpazio);

    importatore.BaseDati = CreaDatabaseTessiro(contesto.impostazioni, percorsoDatabase);
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    contesto.Fase(FaseEsecuzione::Copia);
    const std::string erroreCopia = FaiCopiaSicurezza(database, percorsoDatabase, percorsoCopia);
    if (!erroreCopia.empty()) return FermaConMessaggio(contesto, erroreCopia);
    traccia.Copia(percorsoCopia);
    traccia.Cambia(StatoTessiro::CopiaFatta);

    contesto.PrimaDiModificare();
    database.Connect();
    database.BeginTransaction();
    traccia.Cambia(StatoTessiro::ScrittoSulPosto);
    try {
        risultati.resoconto = Importa(contesto, importatore, file, risultati.controllo.esito);
    } catch (...) {
        const std::string testo = TestoEccezioneCorrente();
        importatore.BaseDati.reset();
        throw ArrestoConCopia(traccia.ConStato(testo), ComeTornareAllaCopia(percorsoCopia, luoghi.cartellaArchivi),
                              percorsoCopia, luoghi.cartellaArchivi);
    }
    database.Disconnect();
    return {EsitoMigrazione::Completata, ""};
}
