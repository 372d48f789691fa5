// The sections of the interchange file in the registry's order and groups.
#include "importer/sezioni/ImportazioneInOrdine.h"

#include "comune/Durata.h"
#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sezioni/RegistroSezioni.h"
#include "importer/tessiro/CostruzioneIndici.h"
#include "nvdb/Database.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace {

using Orologio = std::chrono::steady_clock;

} // namespace

// The clean-up and the department flag come first; then each section in the
// registry's order, with a commit after the last section of each group. The
// documents' group starts the run-wide highest identifiers from 0 and ends
// by restarting the two document sequences with them.
ImportazioneEseguita ImportaInOrdine(Importatore &importatore, LettoreInterscambio &file) {
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    const auto inizioImportazione = Orologio::now();
    std::vector<SezioneEseguita> sezioni;

    importatore.PulisciTabelle();
    importatore.LeggiFlagReparto(file);

    const std::vector<SezioneRegistro> &registro = RegistroSezioni();
    for (std::size_t i = 0; i < registro.size(); ++i) {
        const SezioneRegistro &sezione = registro[i];
        const bool primaDelGruppo = i == 0 || registro[i - 1].Gruppo != sezione.Gruppo;
        const bool ultimaDelGruppo = i + 1 == registro.size() || registro[i + 1].Gruppo != sezione.Gruppo;
        if (primaDelGruppo && sezione.Gruppo == GruppoSezioni::Documenti) {
            importatore.MaxIdDocumento = 0;
            importatore.MaxIdRigaDocumento = 0;
        }

        const auto inizio = Orologio::now();
        const int prima = importatore.ContatoreAvanzamento;
        importatore.ImportaSezione(file, sezione.Descrizione);
        sezioni.push_back({sezione.Descrizione.Nome, importatore.ContatoreAvanzamento - prima, SecondiDa(inizio)});

        if (!ultimaDelGruppo) continue;
        if (sezione.Gruppo == GruppoSezioni::Documenti) {
            importatore.RiavviaSequenza("GEN_TESTATA_DOCUMENTI_ID", importatore.MaxIdDocumento);
            importatore.RiavviaSequenza("GEN_RIGHE_DOCUMENTI_ID", importatore.MaxIdRigaDocumento);
        }
        database.Commit();
        if (i + 1 < registro.size()) database.BeginTransaction();
    }
    const double secondiImportazione = SecondiDa(inizioImportazione);

    const InterfacciaEsecuzione &interfaccia = importatore.Interfaccia();
    ImportazioneEseguita eseguita;
    // Beside Tessiro (a second attachment is given) the phase is always one
    // of the run's, however few indices it has to build.
    if (!importatore.IndiciDaCostruire.empty() || importatore.AltraConnessione) {
        // The indices the rows went into, built now that every row is in,
        // two at a time when a second attachment is given. (Built while the
        // import wrote the next groups, they slowed it as much as they
        // gained: at the 2 GB archive the import took 240 s instead of 160
        // to 210, the phase 64 s instead of 120.)
        importatore.IniziaFase(FaseEsecuzione::Indici);
        const auto inizioIndici = Orologio::now();
        std::map<std::string, long long> righe;
        for (std::size_t i = 0; i < sezioni.size() && i < registro.size(); ++i) {
            long long &quante = righe[registro[i].Descrizione.Tabella];
            quante = std::max<long long>(quante, sezioni[i].recordNelFile);
        }
        CostruzioneIndici costruzione(database, importatore.IndiciDaCostruire, importatore.AltraConnessione);
        costruzione.TabellePronte(righe);
        costruzione.Completa({interfaccia.AvanzamentoFase, interfaccia.InterruzioneRichiesta});
        eseguita.secondiIndici = SecondiDa(inizioIndici);
    }

    importatore.IniziaFase(FaseEsecuzione::Statistiche);
    const auto inizioStatistiche = Orologio::now();
    database.BeginTransaction();
    AvanzaFase(interfaccia, 0, 0);
    const int sezioniDaContare = static_cast<int>(sezioni.size());
    database.UpdateIndexStatistics([&](int fatti, int totale) {
        eseguita.indici = totale;
        AvanzaFase(interfaccia, fatti, totale + sezioniDaContare);
    });
    database.Commit();
    eseguita.secondiImportazione = secondiImportazione;
    eseguita.secondiStatistiche = SecondiDa(inizioStatistiche);
    eseguita.sezioni = std::move(sezioni);
    return eseguita;
}
