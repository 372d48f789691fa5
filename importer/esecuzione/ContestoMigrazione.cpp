// The run's context: its interface completed and timed.
#include "importer/esecuzione/ContestoMigrazione.h"

namespace {

// The interface whose IniziaFase times each phase before it tells the program.
InterfacciaEsecuzione ConCronometro(InterfacciaEsecuzione interfaccia, std::shared_ptr<CronometroFasi> cronometro) {
    // The old callback is copied into annuncia before the assignment replaces it; calling
    // interfaccia.IniziaFase from inside would recurse. The timer is shared, so copies of the
    // interface keep it alive.
    interfaccia.IniziaFase = [cronometro, annuncia = interfaccia.IniziaFase](FaseEsecuzione fase) {
        // The timer starts first, so time spent in the program's own callback counts towards the
        // new phase.
        cronometro->Inizia(fase);
        annuncia(fase);
    };
    return interfaccia;
}

} // namespace

// cronometro must stay declared before interfaccia, whose initializer uses it. InterfacciaCompleta
// runs before the wrapping, because the wrapper calls the earlier IniziaFase without testing it.
ContestoMigrazione::ContestoMigrazione(ImpostazioniImportatore impostazioni_, InterfacciaEsecuzione interfaccia_,
                                       std::string cartellaProgramma_)
    : impostazioni(std::move(impostazioni_)), cronometro(std::make_shared<CronometroFasi>()),
      interfaccia(ConCronometro(InterfacciaCompleta(std::move(interfaccia_)), cronometro)),
      cartellaProgramma(std::move(cartellaProgramma_)), spazioLibero(SpazioLiberoDisco) {}

void ContestoMigrazione::Fase(FaseEsecuzione fase) const { interfaccia.IniziaFase(fase); }

void ContestoMigrazione::Errore(const std::string &testo) const { interfaccia.MessaggioErrore(testo); }

void ContestoMigrazione::PrimaDiModificare() const {
    interfaccia.PrimaDiModificare();
    ControllaInterruzione(interfaccia);
}
