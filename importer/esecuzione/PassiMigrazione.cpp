// The steps that the run beside the user's Tessiro and the in-place run share.
#include "importer/esecuzione/PassiMigrazione.h"

#include "comune/CodiciUscita.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sezioni/ImportazioneInOrdine.h"
#include "importer/tessiro/CatalogoTessiro.h"
#include "nvdb/Database.h"

#include <cassert>

namespace {

// What the check's findings allow: a fault of the file stops the run; the
// text for the report when the user declined the anomalies, empty when the
// run goes on.
std::string GiudicaControllo(const ContestoMigrazione &contesto, const EsitoControllo &controllo) {
    if (!controllo.ErroreStruttura.empty()) throw ArrestoImportazione(controllo.ErroreStruttura, USCITA_ARRESTO);
    if (controllo.NonMemorizzabili.Totale > 0)
        throw ArrestoImportazione(
            "Il file da importare contiene " +
                (controllo.NonMemorizzabili.Totale == 1
                     ? std::string("un valore che Tessiro non può memorizzare")
                     : std::to_string(controllo.NonMemorizzabili.Totale) + " valori che Tessiro non può memorizzare") +
                "; nulla è stato modificato.\n" + controllo.NonMemorizzabili.Testo(),
            USCITA_ARRESTO);
    if (controllo.Anomalie.Totale == 0) return "";
    const std::string elenco =
        "Il file da importare contiene " +
        (controllo.Anomalie.Totale == 1 ? std::string("un valore anomalo, che verrebbe importato come indicato:\n")
                                        : std::to_string(controllo.Anomalie.Totale) +
                                              " valori anomali, che verrebbero importati come indicato:\n") +
        controllo.Anomalie.Testo();
    if (contesto.interfaccia.AccettaAnomalie(elenco)) return "";
    return elenco + "Anomalie non accettate: nulla è stato modificato.";
}

} // namespace

ControlloFatto Controlla(const ContestoMigrazione &contesto, NVDB::DatabaseBase &catalogo,
                         const std::shared_ptr<const ScritturaInCorso> &scrittura) {
    // The check pass: nothing in Tessiro is touched until the whole file has
    // been read and every value found storable. While the exporter writes,
    // its progress is the one shown: the check's phase begins, and shows
    // its own, once the exporter has ended.
    bool iniziata = false;
    const auto inizia = [&contesto, &iniziata] {
        if (!iniziata) contesto.Fase(FaseEsecuzione::Controllo);
        iniziata = true;
    };
    InterfacciaEsecuzione delControllo = contesto.interfaccia;
    delControllo.AvanzamentoFase = [&contesto, &scrittura, &inizia](long long fatti, long long totale) {
        if (!scrittura->Finita()) return;
        inizia();
        contesto.interfaccia.AvanzamentoFase(fatti, totale);
    };
    EsitoControllo controllo;
    {
        const CatalogoTessiro colonne = CatalogoTessiro::Leggi(catalogo);
        try {
            LettoreInterscambio controllato(scrittura, contesto.interfaccia.InterruzioneRichiesta);
            controllo = ControllaInterscambio(controllato, &colonne, delControllo);
        } catch (const FileSostituito &) {
            // Rewritten after the exporter's end: the file at the path now
            // is the one imported, so it is the one checked, whole.
            LettoreInterscambio controllato(scrittura->Percorso());
            controllo = ControllaInterscambio(controllato, &colonne, delControllo);
        }
    }
    inizia();
    std::string rifiuto = GiudicaControllo(contesto, controllo);
    return {std::move(controllo), std::move(rifiuto)};
}

Resoconto Importa(const ContestoMigrazione &contesto, Importatore &importatore, LettoreInterscambio &file,
                  const EsitoControllo &controllo) {
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    assert(database.InTransaction());
    contesto.interfaccia.IniziaAttesa();
    contesto.Fase(FaseEsecuzione::Importazione);
    const ImportazioneEseguita eseguita = ImportaInOrdine(importatore, file);
    Resoconto resoconto = CalcolaResoconto(database, eseguita.sezioni, [&](int fatte, int totale) {
        AvanzaFase(contesto.interfaccia, eseguita.indici + fatte, eseguita.indici + totale);
    });
    resoconto.secondiImportazione = eseguita.secondiImportazione;
    resoconto.fasi = contesto.cronometro->TempiPerIlRapporto();
    for (const Rilievo &anomalia : controllo.Anomalie.Elenco)
        resoconto.anomalieAccettate.push_back(anomalia.Descrizione());
    resoconto.totaleAnomalieAccettate = controllo.Anomalie.Totale;
    return resoconto;
}

void PreparaImportatore(Importatore &importatore, LettoreInterscambio &file, const EsitoControllo &controllo) {
    importatore.LeggiTotaleRecord(file);
    importatore.ImpostaTotaleAvanzamento(controllo.Record);
}

FineVia FermaConMessaggio(const ContestoMigrazione &contesto, const std::string &testo) {
    contesto.Errore(testo);
    return {EsitoMigrazione::Interrotta, testo};
}
