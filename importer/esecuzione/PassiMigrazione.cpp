// The steps that the run beside the user's Tessiro and the in-place run share.
#include "importer/esecuzione/PassiMigrazione.h"

#include "comune/CodiciUscita.h"
#include "comune/Durata.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/tessiro/CatalogoTessiro.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sezioni/ImportazioneInOrdine.h"
#include "importer/interscambio/LettoreInterscambio.h"
#include "nvdb/Database.h"

#include <cassert>
#include <chrono>

const char *const MESSAGGIO_SUCCESSO = "L'importazione dati è terminata con successo";

namespace {

// The interface whose IniziaFase times each phase before it tells the program.
InterfacciaEsecuzione ConCronometro(InterfacciaEsecuzione interfaccia, std::shared_ptr<CronometroFasi> cronometro) {
    interfaccia.IniziaFase = [cronometro, annuncia = interfaccia.IniziaFase](FaseEsecuzione fase) {
        cronometro->Inizia(fase);
        if (annuncia) annuncia(fase);
    };
    return interfaccia;
}

} // namespace

PassiMigrazione::PassiMigrazione(ImpostazioniImportatore impostazioni_, InterfacciaEsecuzione interfaccia_,
                                 std::string cartellaProgramma_)
    : impostazioni(std::move(impostazioni_)), cronometro(std::make_shared<CronometroFasi>()),
      interfaccia(ConCronometro(std::move(interfaccia_), cronometro)), cartellaProgramma(std::move(cartellaProgramma_)),
      spazioLibero(SpazioLiberoDisco) {}

void PassiMigrazione::Fase(FaseEsecuzione fase) const { interfaccia.IniziaFase(fase); }

void PassiMigrazione::Fasi(const std::vector<FaseEsecuzione> &fasi) const {
    if (interfaccia.FasiPreviste) interfaccia.FasiPreviste(fasi);
}

void PassiMigrazione::Errore(const std::string &testo) const {
    if (interfaccia.MessaggioErrore) interfaccia.MessaggioErrore(testo);
}

void PassiMigrazione::ErroreConStato(const std::string &testo) const { Errore(ConStato(testo)); }

std::string PassiMigrazione::ConStato(const std::string &testo) const {
    return testo + "\n\n" + FraseStatoTessiro(statoTessiro, copia);
}

void PassiMigrazione::PrimaDiModificare() const {
    if (interfaccia.PrimaDiModificare) interfaccia.PrimaDiModificare();
    ControllaInterruzione(interfaccia);
}

void PassiMigrazione::CambiaStatoTessiro(StatoTessiro stato) {
    statoTessiro = stato;
    if (interfaccia.CambiaStatoTessiro) interfaccia.CambiaStatoTessiro(stato);
}

bool PassiMigrazione::Controlla(NVDB::DatabaseBase &catalogo, RapportoMigrazione &rapporto) {
    // The check pass: nothing in Tessiro is touched until the whole file has
    // been read and every value found storable.
    Fase(FaseEsecuzione::Controllo);
    {
        const CatalogoTessiro colonne = CatalogoTessiro::Leggi(catalogo);
        LettoreInterscambio controllato(fileScambio);
        controllo = ControllaInterscambio(controllato, &colonne, interfaccia);
    }
    if (!controllo.ErroreStruttura.empty()) throw ArrestoImportazione(controllo.ErroreStruttura, USCITA_ARRESTO);
    if (controllo.NonMemorizzabili.Totale > 0)
        throw ArrestoImportazione("Il file da importare contiene " +
                                      (controllo.NonMemorizzabili.Totale == 1
                                           ? std::string("un valore che Tessiro non può memorizzare")
                                           : std::to_string(controllo.NonMemorizzabili.Totale) +
                                                 " valori che Tessiro non può memorizzare") +
                                      "; nulla è stato modificato.\n" +
                                      controllo.NonMemorizzabili.Testo(),
                                  USCITA_ARRESTO);
    if (controllo.Anomalie.Totale > 0) {
        const std::string elenco = "Il file da importare contiene " +
                                   (controllo.Anomalie.Totale == 1
                                        ? std::string("un valore anomalo, che verrebbe importato come indicato:\n")
                                        : std::to_string(controllo.Anomalie.Totale) +
                                              " valori anomali, che verrebbero importati come indicato:\n") +
                                   controllo.Anomalie.Testo();
        if (!interfaccia.AccettaAnomalie || !interfaccia.AccettaAnomalie(elenco)) {
            anomalieRifiutate = true;
            rapporto.esito = elenco + "Anomalie non accettate: nulla è stato modificato.";
            return false;
        }
        rapporto.anomalie = controllo.Anomalie.Testo();
    }
    return true;
}

void PassiMigrazione::Importa(Importatore &importatore, LettoreInterscambio &file) {
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    assert(database.InTransaction());
    if (interfaccia.IniziaAttesa) interfaccia.IniziaAttesa();
    Fase(FaseEsecuzione::Importazione);
    const ImportazioneEseguita eseguita = ImportaInOrdine(importatore, file);
    resoconto = CalcolaResoconto(database, eseguita.sezioni, [&](int fatte, int totale) {
        AvanzaFase(interfaccia, eseguita.indici + fatte, eseguita.indici + totale);
    });
    resoconto.secondiImportazione = eseguita.secondiImportazione;
    resoconto.fasi = cronometro->TempiPerIlRapporto();
    for (const Rilievo &anomalia : controllo.Anomalie.Elenco)
        resoconto.anomalieAccettate.push_back(anomalia.Descrizione());
    resoconto.totaleAnomalieAccettate = controllo.Anomalie.Totale;
}

void PassiMigrazione::PreparaImportatore(Importatore &importatore, LettoreInterscambio &file) const {
    importatore.LeggiTotaleRecord(file);
    importatore.ImpostaTotaleAvanzamento(controllo.Record);
}
