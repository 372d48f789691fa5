// The run's phases and their guard.
#include "importer/esecuzione/FasiEsecuzione.h"

#include <stdexcept>

// Holds the fixed table of phases, looks up a phase's names and unit in it, and picks the phases a
// run goes through from its three options. The stopwatch below keeps closed phases as pairs of
// phase and seconds, with at most one phase open, and takes the report's names from the same
// table.
const std::vector<DescrizioneFase> &TabellaFasi() {
    // Built once, at the first call, and kept until the program ends, so the references the lookup
    // returns stay valid.
    static const std::vector<DescrizioneFase> tabella = {
        {FaseEsecuzione::Estrazione, "Estrazione dei dati da Velmo", "estrazione da Velmo", UnitaFase::Passi, true,
         0.06},
        {FaseEsecuzione::Controllo, "Controllo dei dati estratti", "controllo del file", UnitaFase::Byte, true, 0.008},
        {FaseEsecuzione::Costruzione, "Preparazione del nuovo Tessiro", "preparazione del nuovo Tessiro",
         UnitaFase::Passi, true, 0.02},
        {FaseEsecuzione::Copia, "Copia di sicurezza di Tessiro", "copia di sicurezza", UnitaFase::Passi, true, 0.025},
        {FaseEsecuzione::Importazione, "Importazione dei dati in Tessiro", "importazione", UnitaFase::Record, true,
         0.12},
        {FaseEsecuzione::Indici, "Costruzione degli indici del nuovo Tessiro", "costruzione degli indici",
         UnitaFase::Righe, true, 0.05},
        {FaseEsecuzione::Statistiche, "Aggiornamento delle statistiche degli indici", "statistiche degli indici",
         UnitaFase::Passi, true, 0.01},
        {FaseEsecuzione::Verifica, "Verifica del nuovo Tessiro", "verifica", UnitaFase::Tabelle, true, 0.12},
        {FaseEsecuzione::Sostituzione, "Sostituzione di Tessiro con quello nuovo", "sostituzione di Tessiro",
         UnitaFase::Byte, false, 0.001},
    };
    return tabella;
}

const DescrizioneFase &DescrizioneDellaFase(FaseEsecuzione fase) {
    for (const DescrizioneFase &descrizione : TabellaFasi())
        if (descrizione.fase == fase) return descrizione;
    // Reached only by a phase without a row: a new FaseEsecuzione value needs one before its name,
    // unit or time is asked for.
    throw std::logic_error("phase missing from the table");
}

const char *NomeFase(FaseEsecuzione fase) { return DescrizioneDellaFase(fase).nome; }

UnitaFase UnitaDellaFase(FaseEsecuzione fase) { return DescrizioneDellaFase(fase).unita; }

std::vector<FaseEsecuzione> FasiDellEsecuzione(bool accanto, bool verifica, bool prova) {
    // In place, `verifica` and `prova` change nothing; this is also the only list with Copia.
    if (!accanto)
        return {FaseEsecuzione::Estrazione, FaseEsecuzione::Controllo, FaseEsecuzione::Copia,
                FaseEsecuzione::Importazione, FaseEsecuzione::Statistiche};
    std::vector<FaseEsecuzione> fasi = {FaseEsecuzione::Estrazione,  FaseEsecuzione::Controllo,
                                        FaseEsecuzione::Costruzione, FaseEsecuzione::Importazione,
                                        FaseEsecuzione::Indici,      FaseEsecuzione::Statistiche};
    // A rehearsal is verified even when `verifica` is false: (true, false, true) gives seven
    // phases ending with Verifica, (true, true, false) gives eight ending with Sostituzione.
    if (verifica || prova) fasi.push_back(FaseEsecuzione::Verifica);
    if (!prova) fasi.push_back(FaseEsecuzione::Sostituzione);
    return fasi;
}

namespace {

double Secondi(CronometroFasi::Orologio::duration durata) { return std::chrono::duration<double>(durata).count(); }

} // namespace

void CronometroFasi::Inizia(FaseEsecuzione fase, Orologio::time_point adesso) {
    // One instant closes the old phase and opens the new, so no time is lost between them: starts
    // at 0 s and 5 s record 5 s for the first. A phase entered twice gets two entries.
    if (aperta_) chiuse_.emplace_back(fase_, Secondi(adesso - inizio_));
    aperta_ = true;
    fase_ = fase;
    inizio_ = adesso;
}

void CronometroFasi::Chiudi(Orologio::time_point adesso) {
    if (aperta_) chiuse_.emplace_back(fase_, Secondi(adesso - inizio_));
    // With the flag down, a second call adds no entry.
    aperta_ = false;
}

void CronometroFasi::Azzera() {
    chiuse_.clear();
    aperta_ = false;
}

std::vector<std::pair<FaseEsecuzione, double>> CronometroFasi::Tempi(Orologio::time_point adesso) const {
    auto tempi = chiuse_;
    // The open phase is added to the copy only, so it keeps running and a later call gives it a
    // longer time.
    if (aperta_) tempi.emplace_back(fase_, Secondi(adesso - inizio_));
    return tempi;
}

std::vector<std::pair<std::string, double>> CronometroFasi::TempiPerIlRapporto() const {
    std::vector<std::pair<std::string, double>> tempi;
    for (const auto &[fase, secondi] : Tempi()) tempi.emplace_back(DescrizioneDellaFase(fase).nomeRapporto, secondi);
    return tempi;
}
